# Run by cpack once the package's files are in place: removes the compilers' version notes
# (.comment) from the stripped program, as Debian strips them from every program it packs.
execute_process(
    COMMAND ${CPACK_TARVELIN_OBJCOPY} --remove-section=.comment
            ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_TARVELIN_PROGRAM}
    COMMAND_ERROR_IS_FATAL ANY)

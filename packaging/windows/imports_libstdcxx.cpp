// Linked against libstdc++ as a DLL, to show that the import check refuses such a program.

#include <string>

int main(int argc, char *[])
{
    return int(std::string(argc, 'x').size()) - argc;
}

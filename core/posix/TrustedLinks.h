#pragma once

#include <string>

// The file that name stands for, after every symbolic link on the way, in folders too. A link is
// followed only when its owner is this program's effective user or root; any other link raises
// code 5, so that a link planted in someone else's folder never leads a load or a save to a file
// the link's owner could not touch.
std::string FollowTrustedLinks(const std::string &name);

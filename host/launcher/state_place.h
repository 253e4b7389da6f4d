// Where the machine state lives: the XDG rule, judged after the variables
// are tidied, and the folders on the way, made for the owner only.
#pragma once

#include <string>

// $XDG_STATE_HOME/tavlin/machine.state, or ~/.local/state/tavlin/...; false
// with a one-line message when neither variable names an absolute folder
// other than the root folder.
bool DefaultStatePath(std::string& path, std::string& message);
// The folders above the state file, made owner-only where missing; false
// with a one-line message naming the one that cannot be made or is there
// as something else.
bool MakeStateFolder(const std::string& path, std::string& message);

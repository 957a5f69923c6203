#pragma once

#include <optional>
#include <string>

namespace platform {

// Paths are UTF-8 as the operating system gives them; nullopt when unknown.
std::optional<std::string> ExecutablePath();

// $XDG_DATA_HOME when it is an absolute path, else ".local/share" in the
// user's home folder.
std::optional<std::string> ApplicationDataFolder();

// $HOME when it is an absolute path, else the home folder the account
// database gives the user: a program started without $HOME (by a service or
// a launcher that clears the environment) finds the same folders as one
// started from the user's desktop.
std::optional<std::string> HomeFolder();

}  // namespace platform

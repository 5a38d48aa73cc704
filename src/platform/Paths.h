#pragma once
// File names as the editor shows them.

#include <string>
#include <string_view>

// The name after the last separator of this system's paths (all of `path` if there is none).
std::string ExtractFileName(std::string_view path);

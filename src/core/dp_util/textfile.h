#pragma once
// Whole text files, and the start of an external program.

#include <string>
#include <vector>

namespace dp_util {

// Writes content (Windows-1252 in the file, nothing added) as the whole file; a name without
// folder is in the current folder. True when it was written; else the reason has been shown in a
// plain box, and the previous file, if any, is kept whole.
[[nodiscard]] bool write_text_file(const std::string& file_name, const std::string& content);

// Starts the program at path with the given arguments, each passed as it stands (no shell, no
// command line to split). An empty folder means the folder of the program path, or the current
// folder when the path has none. With wait the caller blocks until the program has ended. A
// program that does not start is not reported.
void run_program(const std::string& path, const std::vector<std::string>& params,
                 const std::string& folder, bool wait);

}  // namespace dp_util

// Whole files in and out, with UTF-8 paths on every platform.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The whole file; false with a reason when it cannot be read.
bool ReadFileBytes(const std::string& path, Bytes& bytes, std::string& error);
bool ReadFileText(const std::string& path, std::string& text, std::string& error);

// Opens the file for reading as it comes (binary); false with the reason
// ReadFileBytes gives when it cannot be opened.
bool OpenFileForReading(const std::string& path, std::ifstream& in, std::string& error);

struct OutputFile {
    std::string path;
    Bytes bytes;
};

// Writes every file or none: each goes to a temporary beside it first, and
// only when all are written are they renamed over their names. On failure
// the temporaries are removed, the files keep what they held, and `error`
// says why.
bool WriteFilesTogether(const std::vector<OutputFile>& files, std::string& error);

// Creates the folder and its missing parents; false with a reason.
bool MakeFolder(const std::string& path, std::string& error);

// `folder` joined with `name`.
std::string JoinPath(const std::string& folder, const std::string& name);

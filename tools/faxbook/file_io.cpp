/*
 * Moves whole files between disk and memory, turning UTF-8 strings into native paths at one point.
 * Text reads are built on byte reads and both share one opener, so they fail with the same
 * messages. Writes run in two passes, temporaries first and renames second.
 */
#include "tools/faxbook/file_io.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path PathOf(const std::string& utf8)
{
    return fs::u8path(utf8);
}

} // namespace

bool OpenFileForReading(const std::string& path, std::ifstream& in, std::string& error)
{
    // On some platforms a folder opens as a stream and only the reading fails, so it is turned
    // away first. A missing path is no folder and falls through to open().
    std::error_code code;
    if (fs::is_directory(PathOf(path), code)) {
        error = path + ": is a folder";
        return false;
    }
    in.open(PathOf(path), std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened for reading";
        return false;
    }
    return true;
}

bool ReadFileBytes(const std::string& path, Bytes& bytes, std::string& error)
{
    std::ifstream in;
    if (!OpenFileForReading(path, in, error))
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    return true;
}

bool ReadFileText(const std::string& path, std::string& text, std::string& error)
{
    Bytes bytes;
    if (!ReadFileBytes(path, bytes, error))
        return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

bool WriteFilesTogether(const std::vector<OutputFile>& files, std::string& error)
{
    std::vector<fs::path> temporaries;
    const auto removeTemporaries = [&temporaries] {
        std::error_code ignored;
        for (const fs::path& temporary : temporaries)
            fs::remove(temporary, ignored);
    };
    for (const OutputFile& file : files) {
        fs::path temporary = PathOf(file.path);
        // Appended to the whole name, "a.bin" becoming "a.bin.faxbook-new", so the temporary lies
        // in the same folder as its target.
        temporary += ".faxbook-new";
        // Listed before it is opened, so that a half-written one is removed too.
        temporaries.push_back(temporary);
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
        // Closing flushes what is still buffered, so a full disk may show in the stream state only
        // after this.
        out.close();
        if (!out) {
            removeTemporaries();
            error = file.path + ": cannot be written";
            return false;
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::error_code code;
        fs::rename(temporaries[i], PathOf(files[i].path), code);
        if (code) {
            removeTemporaries();
            error = files[i].path + ": cannot be replaced (" + code.message() + ")";
            return false;
        }
    }
    return true;
}

bool MakeFolder(const std::string& path, std::string& error)
{
    std::error_code code;
    // A folder that already exists is no error here.
    fs::create_directories(PathOf(path), code);
    if (code || !fs::is_directory(PathOf(path), code)) {
        error = path + ": the folder cannot be made";
        return false;
    }
    return true;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // An absolute `name` replaces `folder`, as operator/ does.
    return (PathOf(folder) / PathOf(name)).u8string();
}

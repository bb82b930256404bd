// The registry values and files shared with the host and the address book.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

constexpr std::size_t kDataFolderUnits = 1024;
constexpr std::size_t kEmptyFileBlockBytes = 32;

// A new zero-filled heap block of exactly `size` bytes holding the value's
// bytes. A missing key or value reads as zeros, a shorter value fills only its
// own length, and a value stored longer than `size` reads as missing. The stored
// type is ignored. Returns null only when the block cannot be allocated.
void* ReadRegistryValue(HKEY root, const wchar_t* keyPath, const wchar_t* valueName, std::size_t size);

// Stores `size` bytes as a REG_BINARY value, creating the key and its missing
// parents. Returns whether the value was stored; when not, the last error
// says why.
bool WriteRegistryValue(HKEY root, const wchar_t* keyPath, const wchar_t* valueName,
                        const void* data, std::size_t size);

// Fills `path` (room for kDataFolderUnits) with the per-user data folder and a
// trailing backslash, creating the folder when it is missing. Returns false,
// with an empty path, when the local application data folder is unknown.
bool GetDataFolder(wchar_t* path);

// A new zero-filled heap block holding the whole file (opened without sharing),
// or a zero-filled block of 32 bytes when the file cannot be opened or read.
// Returns null only when no block can be allocated.
void* ReadWholeFile(const wchar_t* path);

// Replaces the file's content with exactly the `size` bytes given. The bytes go
// to a new file in the same folder first, which then takes the file's place in
// one step, so a reader sees either the old or the new content whole. Returns
// whether the file now holds the new content; on failure the file is unchanged,
// no temporary file is left behind and the last error says why.
bool WriteWholeFile(const wchar_t* path, const void* data, std::size_t size);

// The contents of a bitmap file after its 14-byte file header, as a new heap
// block, with the byte count of its colour table in `colorTableBytes`; null
// when the file cannot be read or is not a bitmap that is safe to draw. The
// block starts with a header of at least 40 bytes (an OS/2 header is converted
// to that form) and its image ends where the pixels end (PrepareBitmapBlock).
void* ReadBitmapFile(const wchar_t* path, std::int32_t* colorTableBytes);

#pragma once

#include <cstddef>
#include <span>

// The program's pictures, embedded at build time from resources/ and found by numeric id, as the
// bitmap and icon resources of an executable are.
enum class ResourceKind { bitmap, icon };

struct ResourceEntry {
    ResourceKind kind;
    int id;
    const unsigned char* data;
    std::size_t size;
};

std::span<const ResourceEntry> AllResources();

// Raw bytes of a resource (a BMP file for bitmaps, a PNG file for icons); an empty span when the
// program has no such resource.
std::span<const unsigned char> FindResource(ResourceKind kind, int id);

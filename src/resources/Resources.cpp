/*
 * Finds an embedded resource by kind and id with a linear scan; the first match wins.
 */
#include "resources/Resources.h"

std::span<const unsigned char> FindResource(ResourceKind kind, int id) {
    for (const ResourceEntry& e : AllResources()) {
        if (e.kind == kind && e.id == id) {
            return {e.data, e.size};
        }
    }
    return {};
}

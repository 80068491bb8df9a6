#pragma once

#include <cstddef>
#include <cstdint>

// Every bound on what the shared-mime-info database may cost a query, with its reason. The
// freedesktop.org database (about 150 KiB, 470 magic entries) stays far inside each; a cache
// that reaches one is no database but a file made to exhaust the reader, and counts as absent.
namespace orvane::xdg {

// The freedesktop.org database compiles to about 150 KiB; fifty times that is no MIME
// database, and mapping it would only cost memory.
inline constexpr std::size_t maxCacheSize = 8U << 20;
// All caches of one query together: two of the largest, so that one huge cache cannot crowd
// out the system's, while memory stays bounded however many data directories there are: a
// quarter of the 64 MiB a query may need.
inline constexpr std::size_t maxTotalCacheSize = 16U << 20;
// A system has a few data directories with a MIME database (the user's, /usr/local, /usr, a
// few application stores); caches past this many are not read.
inline constexpr std::size_t maxCaches = 64;

// The longest string read from a cache, without its NUL. A MIME type name is at most 255
// bytes (RFC 6838: 127 for each half and the slash) and a glob is matched against a file
// name of at most 255 bytes (NAME_MAX); the freedesktop.org database's longest is 73.
inline constexpr std::size_t maxCacheString = 255;

// The most bytes of a file a cache's magic is taken to reach: the freedesktop.org rules look
// at about 18 KiB. A cache that claims more is still used, as GIO uses it, with this extent.
inline constexpr std::uint32_t maxMagicExtent = 1U << 20;
// The deepest nesting of magic matchlets: the freedesktop.org rules nest five deep.
inline constexpr std::size_t maxMagicDepth = 32;
// The bytes one sniff may look at in one cache: each matchlet visited counts its 32 bytes,
// each place its value is tried the bytes compared there (at least one). The freedesktop.org
// rules look at about half a million to sniff 16 KiB that nothing matches; thirty times that
// is a cache made to be slow (a few milliseconds).
inline constexpr std::uint64_t maxMagicWork = 16U << 20;

// The full globs (those that are neither literals nor suffixes) of one cache, in bytes of
// pattern: each is matched against every file name. The freedesktop.org database has seven,
// 78 bytes in all.
inline constexpr std::size_t maxGlobPatternBytes = 1U << 20;
// xdgmime answers at most ten types for a file name.
inline constexpr std::size_t maxNameMatches = 10;

// xdgmime lists at most 127 parents of a type.
inline constexpr std::size_t maxParents = 127;
// The longest parent list one cache may give a type: the freedesktop.org types have at most
// two parents; a list this long is no hierarchy.
inline constexpr std::size_t maxParentList = 4096;
// The most (type, parent) pairs looked at in asking whether a type derives from another: the
// freedesktop.org types chain at most five deep with a few parents each, so a real walk looks
// at a few dozen; a longer walk is through a graph made to be walked, and finds nothing.
inline constexpr std::size_t maxSubclassPairs = 4096;
// The most aliases one cache may give a type: the freedesktop.org types have at most five.
inline constexpr std::size_t maxAliases = 127;

} // namespace orvane::xdg

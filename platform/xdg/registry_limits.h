#pragma once

#include <cstddef>

// The bounds of the registry's work on one query. Real registries stay far below each; past
// one, the input is hostile or broken, and the work stops there instead of growing with it.
namespace orvane::xdg {

// The size of a desktop file that is read: one is a few kilobytes, and anything far larger
// is not one.
inline constexpr std::size_t maxDesktopFileSize = std::size_t{1} << 20U;
// The size of an association list or cache that is read (mimeapps.list, defaults.list,
// mimeinfo.cache): mimeapps.list is a few kilobytes, mimeinfo.cache a few hundred kilobytes.
inline constexpr std::size_t maxListSize = std::size_t{4} << 20U;
// The size of locale.alias that is read: it is a few kilobytes.
inline constexpr std::size_t maxLocaleAliasSize = std::size_t{256} << 10U;

// The depth of folders a walk goes below an applications folder: real application trees are
// one or two levels deep; the cap also ends a chain of links.
inline constexpr std::size_t maxDirectoryDepth = 8;
// Folder entries looked at over all the walks of one query (freshness of the caches, and the
// folders read without one): a real system has a few thousand, a registry of 20,000
// applications as many; each costs a few microseconds, so a link to / takes a fraction of a
// second.
inline constexpr std::size_t maxWalkEntries = 50000;
// Folders the walks of one query open: a real applications folder has a few below it (kde4,
// a few dozen of wine's menus). Each costs an open and a read of the disk where the file
// system has not cached it, 20 to 90 microseconds measured on a file system freshly mounted,
// so that a tree of 50,000 empty folders, or a link to /, costs at most a tenth of a second.
inline constexpr std::size_t maxWalkedFolders = 1000;
// Bytes of the desktop-file IDs the walks of one query keep in their listings of folders:
// 24,000 files of 40-byte IDs take under 1 MiB, while IDs of folders eight levels deep with
// names of 255 bytes could take 2 KiB each.
inline constexpr std::size_t maxWalkedIdBytes = std::size_t{4} << 20U;
// Bytes of desktop files read over one query where folders are read without their caches.
inline constexpr std::size_t maxDesktopBytesPerQuery = std::size_t{64} << 20U;
// Desktop files one query reads, by its walks and to judge the applications that lists and
// caches name. A system with every packaged application installed holds a few thousand; a
// registry of 20,000 is still read whole. Each read costs four system calls and a scan, some
// 20 microseconds, and each application kept about 1.5 KiB up to the listing's output, so
// the query stays within half a second and 40 MiB.
inline constexpr std::size_t maxDesktopFilesPerQuery = 25000;
// Desktop files the walks of folders without a cache may list and read, of those: the rest is
// kept for the applications that the lists and caches name, so that a huge or hostile folder (a
// link to
// /) cannot crowd out the system's own applications.
inline constexpr std::size_t maxWalkedDesktopFiles = 24000;
// Bytes of text that the entries of the desktop files read in one query may hold at once, their
// paths included: names, and the programs of those not yet judged. An application holds about
// 100, so a registry of 25,000 takes 2.5 MiB; past this, a file stands unread, as past the
// reads above, and a registry of applications with names of 60 kB each is cut short.
inline constexpr std::size_t maxHeldDesktopBytes = std::size_t{8} << 20U;
// Bytes of the listing, as JSON writes it: a real one is a few kilobytes, and the listing of
// 25,000 applications about 3 MiB. Past this, the rest of the applications are left out, so
// that names that JSON writes at six bytes a byte keep the output and its copies within bounds.
inline constexpr std::size_t maxListingBytes = std::size_t{4} << 20U;
// Bytes of the desktop-file IDs found nowhere that one query remembers, so as not to look for
// them again: a real query looks for a few dozen.
inline constexpr std::size_t maxRememberedAbsentIdBytes = std::size_t{4} << 20U;

// File-system look-ups to find the file of one desktop-file ID: each '-' may stand for a '/',
// so a hostile tree of folders named like the ID could otherwise ask for every combination.
inline constexpr std::size_t maxIdLookups = 64;

// Look-ups of IDs in one applications folder after which the folder is listed instead, once,
// and the rest answered from its listing: a query names a few hundred IDs, while lists made to
// name 180,000 would each cost a look-up in every folder. The listing has a walk budget of its
// own, as large as the one above.
inline constexpr std::size_t maxIdLookupsBeforeListing = 1000;

// Desktop-file IDs that the lists of one query keep, and bytes of them; as much again for its
// caches and the folders read in their place. The lines for the types asked about name a few
// hundred; a registry of 20,000 applications that all claim one type names 20,000 in its
// cache. Each ID costs some 130 bytes besides its own, so all of them stay within 15 MiB.
// The IDs past either are left out.
inline constexpr std::size_t maxListedIds = 40000;
inline constexpr std::size_t maxListedIdBytes = std::size_t{2} << 20U;
// IDs, and bytes of them, that one list or cache may keep, of those: no more than a query can
// read desktop files for, so that a file made to name a million IDs leaves the rest to the
// other files.
inline constexpr std::size_t maxListedIdsPerFile = maxDesktopFilesPerQuery;
inline constexpr std::size_t maxListedIdBytesPerFile = std::size_t{2} << 20U;

// Languages of the locale list that are taken (LANGUAGE's ':'-separated names): a locale
// variable names a handful, and each gives at most eight variants.
inline constexpr std::size_t maxLanguages = 32;
// Steps through locale.alias from one name, which it may map to another: GLib's unalias_lang
// follows at most this many.
inline constexpr std::size_t maxAliasSteps = 31;

// Types searched for one file, the type and its ancestors: real types have a handful of
// ancestors; the cap bounds a database that claims thousands.
inline constexpr std::size_t maxTypes = 64;

// The address space one query is said to need at most (README, "Limits" and "Exit statuses";
// tests/e2e/memory_test.cpp sweeps a limit on the process up to it).
inline constexpr std::size_t promisedQueryMemory = std::size_t{64} << 20U;
// The MIME databases mapped at once: mime/limits.h's maxTotalCacheSize, which the backend
// holds to this (process_registry.cpp), as desktop/, which includes this header, may not see
// MIME's limits.
inline constexpr std::size_t mappedMimeBytes = std::size_t{16} << 20U;
// The bytes each ID that the lists and caches keep costs besides its own: its string and its
// places in the sets and maps that hold it.
inline constexpr std::size_t listedIdOverhead = 130;
// The bytes each desktop file that a walk lists costs besides its ID: the two strings of its
// entry.
inline constexpr std::size_t walkedFileOverhead = 64;
// The program itself, its code, data and stack, as mapped.
inline constexpr std::size_t programBytes = std::size_t{2} << 20U;

// What one query holds at its largest within all of these: the MIME databases mapped, the
// desktop-entry text, the IDs found nowhere, the listing and its JSON, the IDs of the lists and
// of the caches with their entries, the walks' IDs with their entries, one list read, and the
// program. About 61 MiB.
inline constexpr std::size_t largestQueryMemory =
    mappedMimeBytes + maxHeldDesktopBytes + maxRememberedAbsentIdBytes + 2 * maxListingBytes +
    2 * (maxListedIdBytes + maxListedIds * listedIdOverhead) + maxWalkedIdBytes +
    maxWalkedDesktopFiles * walkedFileOverhead + maxListSize + programBytes;
static_assert(largestQueryMemory <= promisedQueryMemory,
              "the caps together let one query hold more than the memory it is said to need");

} // namespace orvane::xdg

#pragma once

#include <cstddef>

// The bounds of the registry's work on one query. Real registries stay far below each; past
// one, the input is hostile or broken, and the work stops there instead of growing with it.
namespace orvane::xdg {

// A desktop file is a few kilobytes; anything far larger is not one, and is not read.
inline constexpr std::size_t maxDesktopFileSize = std::size_t{1} << 20U;
// mimeapps.list is a few kilobytes, mimeinfo.cache a few hundred.
inline constexpr std::size_t maxListSize = std::size_t{4} << 20U;
// locale.alias is a few kilobytes.
inline constexpr std::size_t maxLocaleAliasSize = std::size_t{256} << 10U;

// Real application trees are one or two levels deep; the cap also ends a chain of links.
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
// Of those, the most that the walks of folders without a cache may read: the rest is kept for
// the applications that the lists and caches name, so that a huge or hostile folder (a link to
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
// Of those, what one list or cache may keep: no more than a query can read desktop files for,
// so that a file made to name a million IDs leaves the rest to the other files.
inline constexpr std::size_t maxListedIdsPerFile = maxDesktopFilesPerQuery;
inline constexpr std::size_t maxListedIdBytesPerFile = std::size_t{2} << 20U;

// A locale variable names a handful of languages; each gives at most eight variants.
inline constexpr std::size_t maxLanguages = 32;
// locale.alias may map a name to another; GLib's unalias_lang follows at most this many steps.
inline constexpr std::size_t maxAliasSteps = 31;

// Real types have a handful of ancestors; the cap bounds a database that claims thousands.
inline constexpr std::size_t maxTypes = 64;

// Within all of these, what one query holds at its largest, in MiB: the MIME databases mapped
// (16), desktop-entry text (8), IDs found nowhere (4), the listing and its JSON (4 each), the
// IDs of the lists and caches (2 × 2, and some 10 for their 80,000 entries), the walks' IDs (4,
// and 1.5 for their entries), one list read (4), and the program itself (2): about 60 MiB, under
// the 64 MiB a query is said to need.

} // namespace orvane::xdg

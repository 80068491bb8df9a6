#include "platform/xdg/uncached_folder.h"

#include "platform/xdg/desktop/claimed_types.h"
#include "platform/xdg/files/read_file.h"
#include "platform/xdg/registry_limits.h"

#include <algorithm>
#include <utility>

namespace orvane::xdg {
namespace {

// Whether the file's MimeType names one of the wanted types.
bool claimsAny(const DesktopEntryLines& lines, const platform::NameSet& wanted) {
    bool claims = false;
    if (const std::optional<std::string_view> mimeTypes = lines.mimeTypeLine()) {
        (void)forEachClaimedType(
            *mimeTypes, [&wanted](std::string_view type) { return wanted.contains(type); },
            [&claims](std::string_view) { claims = true; });
    }
    return claims;
}

} // namespace

UncachedFolder readUncachedFolder(const std::string& path, const platform::NameSet& wanted,
                                  const MimeDatabase& database, DesktopFileStore& store,
                                  WalkBudget& walks, IdBudget& ids,
                                  std::vector<DroppedFile>* dropped) {
    UncachedFolder folder;
    // Where each type claimed stands in folder.claims.
    platform::NameMap<std::size_t> claimAt;
    // The canonical name of each wanted name as files write it, asked of the database once.
    platform::NameMap<std::string> canonical;
    FolderListing listing = desktopFilesBelow(path, walks);
    if (dropped != nullptr) {
        for (std::string& file : listing.notUtf8) {
            dropped->push_back({std::move(file), DroppedFile::Why::IdNotUtf8});
        }
    }
    for (const FolderEntry& file : listing.files) {
        if (walks.desktopBytes == 0 || walks.desktopFiles == 0 || !store.takeRead()) {
            break;
        }
        std::string filePath = file.pathIn(path);
        --walks.desktopFiles;
        bool tooLarge = false;
        const std::optional<FileText> text =
            readSmallFile(filePath, std::min(maxDesktopFileSize, walks.desktopBytes), &tooLarge);
        if (!text) {
            if (dropped != nullptr) {
                dropped->push_back({filePath, tooLarge ? DroppedFile::Why::TooLarge
                                                       : DroppedFile::Why::CannotBeRead});
            }
            continue;
        }
        walks.desktopBytes -= text->view().size();
        ++folder.filesRead;
        const std::optional<DesktopEntryLines> lines =
            scanDesktopEntry(text->view(), store.locales(), EntryKeys::Claims);
        if (!lines || lines->hidden()) {
            if (dropped != nullptr && (!lines || claimsAny(*lines, wanted))) {
                dropped->push_back(
                    {filePath, lines ? DroppedFile::Why::Hidden : DroppedFile::Why::DoesNotParse});
            }
            continue;
        }
        // Most files claim none of the wanted types, and are done with once that is seen. A
        // type is claimed once however often the line names it: at most one entry per type
        // asked about.
        std::vector<std::string> claimed;
        if (const std::optional<std::string_view> mimeTypes = lines->mimeTypeLine()) {
            const auto isWanted = [&wanted](std::string_view type) {
                return wanted.contains(type);
            };
            // A MimeType that is no list claims nothing, as the index leaves it out.
            (void)forEachClaimedType(*mimeTypes, isWanted, [&](std::string_view listed) {
                auto known = canonical.find(listed);
                if (known == canonical.end()) {
                    known = canonical.emplace(std::string(listed), database.unalias(listed)).first;
                }
                const std::string& type = known->second;
                if (std::find(claimed.begin(), claimed.end(), type) == claimed.end()) {
                    claimed.push_back(type);
                }
            });
        }
        // Each claim is an ID kept, as a cache line would give it.
        for (std::string& type : claimed) {
            if (!ids.take(file.id.size())) {
                break;
            }
            const auto [slot, added] = claimAt.try_emplace(type, folder.claims.size());
            if (added) {
                folder.claims.push_back(TypeClaim{std::move(type), {}});
            }
            folder.claims[slot->second].ids.push_back(file.id);
        }
        // Those that claim one are read for the rest of their keys now, from the same text.
        if (!claimed.empty()) {
            const std::optional<DesktopEntryLines> entry =
                scanDesktopEntry(text->view(), store.locales());
            if (entry) {
                store.remember(filePath, decodeDesktopEntry(*entry));
            }
            folder.files.try_emplace(file.id, std::move(filePath));
        }
    }
    if (listing.complete) {
        folder.listing = std::move(listing.files);
    }
    return folder;
}

} // namespace orvane::xdg

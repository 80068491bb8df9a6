#pragma once

#include "platform/name_set.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvane::xdg {

// Which of a directory's lists of a type an ID is in.
enum class ListGroup : char { Defaults, Additions, Removals };

// One ID of one of a directory's lists of a type (unaliased).
struct ListedId {
    ListGroup group = ListGroup::Additions;
    std::string_view type;
    std::string_view id;
};

// Where a directory's list got an ID: a line of a list or cache, or a desktop file's MimeType
// key where the folder was read without its cache.
struct IdOrigin {
    std::string_view file;
    // The group as the file names it, and the type as its line writes it; empty for a desktop
    // file.
    std::string_view group;
    std::string_view type;
    // Counted from 1; 0 for a desktop file.
    std::size_t line = 0;
};

// Where each ID of a directory's lists came from, for the account of a query: kept only while
// it is written.
class IdOrigins {
  public:
    // Keeps `origin` for the ID, after those it already has; its texts are copied once each
    // however many IDs share them, as a cache's line names thousands.
    void add(const ListedId& listed, IdOrigin origin);
    // Every origin kept for the ID, in the order they were added; none where none was kept.
    [[nodiscard]] const std::vector<IdOrigin>& of(const ListedId& listed) const;

  private:
    struct Key {
        ListGroup group;
        std::string type;
        std::string id;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const Key& key) const noexcept {
            return (*this)(ListedId{key.group, key.type, key.id});
        }
        std::size_t operator()(const ListedId& key) const noexcept;
    };
    struct KeyEqual {
        using is_transparent = void;
        template <typename A, typename B> bool operator()(const A& a, const B& b) const noexcept {
            return a.group == b.group && std::string_view(a.type) == std::string_view(b.type) &&
                   std::string_view(a.id) == std::string_view(b.id);
        }
    };
    std::unordered_map<Key, std::vector<IdOrigin>, KeyHash, KeyEqual> origins_;
    // The texts the origins view, each once; a deque keeps each where it is as more come, and
    // a copy of the origins shares it, so that the views stay good.
    struct Texts {
        std::deque<std::string> kept;
        std::unordered_map<std::string_view, std::string_view, platform::NameHash> byText;
    };
    std::string_view intern(std::string_view text);
    // Made on the first origin kept: a query without an account keeps none.
    std::shared_ptr<Texts> texts_;
};

} // namespace orvane::xdg

#include "tests/support/cache_builder.h"

#include <stdexcept>

namespace orvane::testing {
namespace {

constexpr std::size_t headerSize = 40;

void putCard32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> static_cast<unsigned>(shift)) & 0xffU);
    }
}

void putCard32At(std::string& out, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        out[at + i] = static_cast<char>((value >> (8U * (3 - i))) & 0xffU);
    }
}

std::uint32_t offsetOf(const std::string& out) {
    if (out.size() > UINT32_MAX) {
        throw std::runtime_error("a mime.cache cannot be larger than 4 GiB");
    }
    return static_cast<std::uint32_t>(out.size());
}

} // namespace

CacheBuilder::CacheBuilder() : body_(headerSize, '\0') {
    // Version 1.2, as update-mime-database writes it.
    putCard32At(body_, 0, 0x00010002);
}

void CacheBuilder::align() {
    while (body_.size() % 4 != 0) {
        body_ += '\0';
    }
}

std::uint32_t CacheBuilder::string(std::string_view text) {
    const std::uint32_t at = offsetOf(body_);
    body_.append(text);
    body_ += '\0';
    return at;
}

std::uint32_t CacheBuilder::bytes(std::string_view raw) {
    align();
    const std::uint32_t at = offsetOf(body_);
    body_.append(raw);
    return at;
}

std::uint32_t CacheBuilder::card32s(const std::vector<std::uint32_t>& values) {
    align();
    const std::uint32_t at = offsetOf(body_);
    for (const std::uint32_t value : values) {
        putCard32(body_, value);
    }
    return at;
}

std::uint32_t CacheBuilder::matchlets(const std::vector<Matchlet>& run) {
    align();
    const std::uint32_t at = offsetOf(body_);
    for (const Matchlet& m : run) {
        for (const std::uint32_t field :
             {m.rangeStart, m.rangeLength, std::uint32_t{1}, m.valueLength, m.value, m.mask,
              m.childCount, m.firstChild}) {
            putCard32(body_, field);
        }
    }
    return at;
}

std::string CacheBuilder::finish() const {
    std::string out = body_;
    while (out.size() % 4 != 0) {
        out += '\0';
    }
    const auto list = [&](std::size_t headerField, std::size_t count, auto&& writeEntries) {
        putCard32At(out, headerField, offsetOf(out));
        putCard32(out, static_cast<std::uint32_t>(count));
        writeEntries();
    };
    list(4, aliases.size(), [&] {
        for (const Pair& pair : aliases) {
            putCard32(out, pair.key);
            putCard32(out, pair.value);
        }
    });
    list(8, parents.size(), [&] {
        for (const Pair& pair : parents) {
            putCard32(out, pair.key);
            putCard32(out, pair.value);
        }
    });
    const auto globList = [&](std::size_t field, const std::vector<Glob>& entries) {
        list(field, entries.size(), [&] {
            for (const Glob& glob : entries) {
                putCard32(out, glob.pattern);
                putCard32(out, glob.type);
                putCard32(out, glob.weight);
            }
        });
    };
    globList(12, literals);
    globList(20, globs);
    // An empty suffix tree: no roots.
    putCard32At(out, 16, offsetOf(out));
    putCard32(out, 0);
    putCard32(out, offsetOf(out) + 4);
    // The magic header, then its entries.
    putCard32At(out, 24, offsetOf(out));
    putCard32(out, static_cast<std::uint32_t>(magic.size()));
    putCard32(out, maxExtent);
    putCard32(out, offsetOf(out) + 4);
    for (const MagicEntry& entry : magic) {
        putCard32(out, entry.priority);
        putCard32(out, entry.type);
        putCard32(out, entry.matchletCount);
        putCard32(out, entry.firstMatchlet);
    }
    // No namespaces or icons: the three remaining lists are empty.
    for (const std::size_t field : {std::size_t{28}, std::size_t{32}, std::size_t{36}}) {
        putCard32At(out, field, offsetOf(out));
        putCard32(out, 0);
    }
    return out;
}

} // namespace orvane::testing

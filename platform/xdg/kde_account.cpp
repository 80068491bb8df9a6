/*
 * Turns the decisions recorded for a query into lines of the account, handing each finished line
 * to explanation::say. Nothing is ranked here: the applications are written in the order the
 * record holds them, and ranksBefore serves only to find which of them tie.
 */
#include "platform/xdg/kde_account.h"

#include "platform/explanation.h"

namespace orvane::xdg {
namespace {

namespace explanation = platform::explanation;
using explanation::quoted;

std::string_view blockName(OfferBlock block) {
    switch (block) {
    case OfferBlock::DesktopFile:
        return "the desktop files' own offers, by desktop-file ID";
    case OfferBlock::List:
        return "what the lists added, in the order read";
    case OfferBlock::Inherited:
        break;
    }
    return "what the parent types gave, in their order";
}

// Offers of one key, which the ranking leaves in their blocks' order.
bool sameKey(const KdeOffer& a, const KdeOffer& b, KServiceGeneration generation) {
    // Neither ranking before the other means equal level and preference, and under Five equal
    // allowDefault too; under Six offers that differ only in allowDefault still tie.
    return !ranksBefore(a, b, generation) && !ranksBefore(b, a, generation);
}

} // namespace

void explainRules(const RulesChoice& choice) {
    explanation::say("rules: " + std::string(rulesName(choice.rules)) + ", as " + choice.reason);
}

void explainKdeApplications(const KdeRecord& record) {
    // A type without its XML file ends the account here, with no listing line after it.
    if (record.missingXml) {
        explanation::say("type: " + quoted(record.type) + " has no " + quoted(*record.missingXml) +
                         " in any data folder: KDE's registry has no entry for it, and lists "
                         "nothing");
        return;
    }
    std::string chain;
    for (const std::string& each : record.closure) {
        chain += chain.empty() ? "" : ", then ";
        chain += quoted(each);
    }
    explanation::say("types searched: " + chain);
    for (const KdeListRead& list : record.lists) {
        explanation::say((list.parsed ? "list read: " : "list ignored: ") + quoted(list.path) +
                         (list.parsed ? "" : " does not parse"));
    }
    for (const KdeRejected& file : record.rejected) {
        explanation::say("not a service: " + quoted(file.path) + ": " + file.reason);
    }
    const bool five = record.generation == KServiceGeneration::Five;
    for (std::size_t i = 0; i < record.listed.size(); ++i) {
        const KdeListed& listed = record.listed[i];
        const KdeOffer& offer = listed.offer;
        // Counts the other applications with this one's key, comparing addresses to leave out the
        // entry itself: of three that share a key, each is said to tie with 2 others.
        std::size_t ties = 0;
        for (const KdeListed& other : record.listed) {
            ties += &other != &listed && sameKey(other.offer, offer, record.generation) ? 1 : 0;
        }
        // The first entry is called the default, so the record must hold its applications best
        // first.
        std::string line = (i == 0 ? "default: " : "listed: ") + quoted(listed.id) + ": " +
                           quoted(listed.path) + " (";
        line += offer.level == 0 ? std::string("direct")
                                 : "inherited, level " + std::to_string(offer.level);
        // AllowDefault is named only under Five, as ranksBefore ignores it under Six.
        if (five) {
            line += offer.allowDefault ? "" : ", AllowDefault=false";
        }
        line += ", preference " + std::to_string(offer.preference) + " from " + offer.origin;
        // With no tie the key alone settles the place; otherwise the block is named too, since a
        // stable sort leaves equal keys in the order they were put in.
        line += ties == 0
                    ? std::string("; no tie")
                    : "; ties with " + std::to_string(ties) + " other" + (ties == 1 ? "" : "s") +
                          ", first put in " + std::string(blockName(offer.block));
        line += ")";
        explanation::say(line);
    }
    // Written even when nothing is listed, giving a count of 0.
    explanation::say("listing: " + std::to_string(record.listed.size()) + " applications" +
                     (record.listingFull ? ", cut at maxListingBytes" : ""));
}

} // namespace orvane::xdg

#pragma once

#include "platform/xdg/answer_rules.h"
#include "platform/xdg/kde_offers.h"

#include <optional>
#include <string>
#include <vector>

namespace orvane::xdg {

// A file that stands for no service, and why.
struct KdeRejected {
    std::string path;
    std::string reason;
};

// An application listed, with the key it was ranked by.
struct KdeListed {
    std::string id;
    std::string path;
    KdeOffer offer;
};

// A mimeapps.list read, and whether it parsed.
struct KdeListRead {
    std::string path;
    bool parsed = false;
};

// What KDE's rules decided for one query, and why: handed over by the lookup while an account
// is written, and written by explainKdeApplications.
struct KdeRecord {
    KServiceGeneration generation = KServiceGeneration::Five;
    std::string type;
    // The XML file of the type that no data folder holds, where none does.
    std::optional<std::string> missingXml;
    std::vector<std::string> closure;
    std::vector<KdeListRead> lists;
    std::vector<KdeRejected> rejected;
    std::vector<KdeListed> listed;
    bool listingFull = false;
};

// The account's line of the rules that answer, and what chose them.
void explainRules(const RulesChoice& choice);

// The account of a query under KDE's rules: the types searched, the lists read, the files that
// stand for no service, and each application listed with its sort key and its tie block.
void explainKdeApplications(const KdeRecord& record);

} // namespace orvane::xdg

// Runs faxbook's command line in the test's own process, with its output
// caught, and the header row of our CSV books.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "tools/faxbook/faxbook_command.h"

namespace faxbook_testing {

struct Outcome {
    int exitCode;
    std::string out, err;
};

inline Outcome Faxbook(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int exitCode = RunFaxbook(args, out, err);
    return {exitCode, out.str(), err.str()};
}

// faxbook import CSV --prefix P --out DIR, then `options`.
inline Outcome ImportWithPrefixP(const std::string& csv, const std::string& dir,
                                 const std::vector<std::string>& options)
{
    std::vector<std::string> args = {"import", csv, "--prefix", "P", "--out", dir};
    args.insert(args.end(), options.begin(), options.end());
    return Faxbook(args);
}

inline const std::string kHeader = "name,company,department,phone,fax,email,address,groups\r\n";

}  // namespace faxbook_testing

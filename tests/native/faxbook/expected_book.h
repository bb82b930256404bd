// What an import should have written, compared field by field with what
// "faxbook dump" reads from its user and group files.
#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/native/faxbook/faxbook_run.h"

namespace faxbook_testing {

struct ExpectedUser {
    std::string name, company, department, phone, fax, email, address;
};
struct ExpectedGroup {
    std::string name, members;
};

// The user file and the group file hold exactly these records, in order.
inline void ExpectBook(const std::string& userFile, const std::string& groupFile,
                       const std::vector<ExpectedUser>& expectedUsers, const std::vector<ExpectedGroup>& expectedGroups,
                       const std::string& what)
{
    const nlohmann::json users = nlohmann::json::parse(Faxbook({"dump", userFile}).out)["records"];
    ASSERT_EQ(users.size(), expectedUsers.size()) << what;
    for (std::size_t i = 0; i < expectedUsers.size(); ++i) {
        const ExpectedUser& u = expectedUsers[i];
        EXPECT_EQ(users[i]["name"], u.name) << what << ", user " << i;
        EXPECT_EQ(users[i]["companyName"], u.company) << what << ", user " << i;
        EXPECT_EQ(users[i]["department"], u.department) << what << ", user " << i;
        EXPECT_EQ(users[i]["telephoneNumber"], u.phone) << what << ", user " << i;
        EXPECT_EQ(users[i]["faxNumber"], u.fax) << what << ", user " << i;
        EXPECT_EQ(users[i]["emailAddress"], u.email) << what << ", user " << i;
        EXPECT_EQ(users[i]["address"], u.address) << what << ", user " << i;
    }
    const nlohmann::json groups = nlohmann::json::parse(Faxbook({"dump", groupFile}).out)["records"];
    ASSERT_EQ(groups.size(), expectedGroups.size()) << what;
    for (std::size_t i = 0; i < expectedGroups.size(); ++i) {
        EXPECT_EQ(groups[i]["groupName"], expectedGroups[i].name) << what;
        EXPECT_EQ(groups[i]["memberKeys"], expectedGroups[i].members) << what;
    }
}

}  // namespace faxbook_testing

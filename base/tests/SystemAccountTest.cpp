/*
 * Feeds raw account entries with login names through one table: the text before the first comma is
 * trimmed, and it becomes empty when it equals the login exactly, case included.
 */
#include "base/SystemAccount.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(SystemAccount, TheFullNameIsTheGecosNameUnlessItOnlyRepeatsTheLogin) {
  struct Row {
    const char* gecos;
    const char* login;
    const char* name;
  } rows[] = {
      {"Ada Lovelace,,,", "ada", "Ada Lovelace"},
      {"  Ada Lovelace  ,Room 4", "ada", "Ada Lovelace"},
      {"root", "root", ""}, // what root's entry says
      {"Ada", "ada", "Ada"},
      {"", "ada", ""},
      {" ,,,", "ada", ""},
  };
  for (const auto& row : rows)
    EXPECT_EQ(SystemAccount::fullNameFrom(row.gecos, row.login), row.name) << row.gecos;
}

#include "server/SqliteDatabase.h"

#include "server/WalCheckpointer.h"
#include "server/tests/TempFolder.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {
namespace {

class SqliteDatabaseTest : public ::testing::Test {
protected:
  test::TempFolder folder;
  std::filesystem::path file = folder / "db.sqlite3";
};

TEST_F(SqliteDatabaseTest, TheFilesAreTheOwnersOnlyWhateverTheUmask) {
  mode_t saved = ::umask(022);
  auto file = folder / "elsewhere.sqlite3";
  {
    SqliteDatabase db(file);
    db.exec("CREATE TABLE t (x)");
    db.exec("INSERT INTO t VALUES (1)");
    for (const char* suffix : {"", "-wal", "-shm"}) {
      struct stat st {};
      ASSERT_EQ(::stat((file.string() + suffix).c_str(), &st), 0) << suffix;
      EXPECT_EQ(st.st_mode & 0777, 0600u) << suffix;
    }
  }
  // A file left readable by others earlier is closed to them.
  auto old = folder / "old.sqlite3";
  ::close(::open(old.c_str(), O_CREAT | O_WRONLY, 0644));
  ::chmod(old.c_str(), 0644);
  { SqliteDatabase db(old); }
  struct stat st {};
  ::stat(old.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ::umask(saved);
}

TEST_F(SqliteDatabaseTest, AKeptStatementComesBackResetAndUnbound) {
  SqliteDatabase db(file);
  db.exec("CREATE TABLE t (v INTEGER)");
  db.exec("INSERT INTO t VALUES (1), (2), (3)");
  const char* sql = "SELECT v FROM t WHERE v >= ?1 ORDER BY v";
  {
    auto outer = db.prepare(sql);
    outer.bind(1, int64_t(2));
    ASSERT_TRUE(outer.step());
    // The same text while the first is still stepping gets a statement of its own.
    auto inner = db.prepare(sql);
    inner.bind(1, int64_t(1));
    ASSERT_TRUE(inner.step());
    EXPECT_EQ(inner.integer(0), 1);
    EXPECT_EQ(outer.integer(0), 2);
    ASSERT_TRUE(outer.step());
    EXPECT_EQ(outer.integer(0), 3);
  }
  // Handed out again: from the first row, and ?1 is NULL again, so nothing matches.
  auto again = db.prepare(sql);
  EXPECT_FALSE(again.step());
}

TEST_F(SqliteDatabaseTest, AStatementLeftMidwayHoldsNoReadOpen) {
  SqliteDatabase reader(file);
  SqliteDatabase writer(file);
  writer.exec("CREATE TABLE t (v INTEGER)");
  writer.exec("INSERT INTO t VALUES (1)");
  {
    auto s = reader.prepare("SELECT count(*) FROM t");
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.integer(0), 1);
  }
  writer.exec("INSERT INTO t VALUES (2)");
  auto s = reader.prepare("SELECT count(*) FROM t");
  ASSERT_TRUE(s.step());
  EXPECT_EQ(s.integer(0), 2); // a read left open would still see the old snapshot
}

TEST_F(SqliteDatabaseTest, TheCheckpointerCopiesTheLogIntoTheFile) {
  SqliteDatabase writer(file);
  writer.exec("CREATE TABLE t (v TEXT)");
  auto fileSize = [&] { return std::filesystem::file_size(file); };
  auto before = fileSize();
  {
    WalCheckpointer checkpointer(writer, file, 10);
    for (int i = 0; i < 20; ++i)
      writer.transaction([&] {
        writer.prepare("INSERT INTO t VALUES (?1)").bind(1, std::string(4000, 'x')).run();
      });
    // Nothing but the checkpointer's thread writes the pages into the database file.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (fileSize() <= before && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(fileSize(), before);
  }
  // Commits go on once the checkpointer is gone: its hook went with it.
  writer.transaction([&] { writer.prepare("INSERT INTO t VALUES ('after')").run(); });
  auto count = writer.prepare("SELECT count(*) FROM t");
  ASSERT_TRUE(count.step());
  EXPECT_EQ(count.integer(0), 21);
}

} // namespace
} // namespace orv

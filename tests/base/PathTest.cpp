#include "base/Path.h"

#include "TestFolder.h"
#include "base/HexString.h"
#include "base/QTx.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

QString text(const std::string& text) { return QString::fromStdString(text); }

} // namespace

TEST(Path, HasItsElements)
{
    struct {
        const char* path;
        const char* directory;
        const char* fileName;
        const char* baseName;
        const char* extension;
    } const cases[] = {
        {"/src/main.c", "/src", "main.c", "main", "c"},
        {"src/./sub/../a.b.c", "src", "a.b.c", "a.b", "c"},
        {"main.c", ".", "main.c", "main", "c"},
        {"/main", "/", "main", "main", ""},
        {"/src/.hidden", "/src", ".hidden", "", "hidden"},
        {"/a.b/c/", "/a.b", "c", "c", ""},
        {"", ".", "", "", ""},
    };
    for (const auto& test : cases) {
        const Path path{std::string(test.path)};
        EXPECT_EQ(path.directory().str(), test.directory) << test.path;
        EXPECT_EQ(path.fileName(), text(test.fileName)) << test.path;
        EXPECT_EQ(path.baseName(), text(test.baseName)) << test.path;
        EXPECT_EQ(path.extension(), text(test.extension)) << test.path;
    }
    EXPECT_EQ(Path(u"/a/x/../b.c"_s), Path(u"/a//b.c"_s));
    EXPECT_EQ(Path(u"b/c"_s).absolute(u"/a"_s).str(), "/a/b/c");
    EXPECT_EQ(Path(u"../c"_s).absolute(u"/a/b"_s).str(), "/a/c");
    EXPECT_EQ(Path(u"/c"_s).absolute(u"/a"_s).str(), "/c");
}

TEST(Path, IsToldFromADirectory)
{
    struct {
        const char* path;
        const char* directory;
        const char* relative;
    } const cases[] = {
        {"/a/b/c.c", "/a", "b/c.c"},
        {"/a/c.c", "/a/", "c.c"},
        {"/a/c.c", "/a/b/d", "../../c.c"},
        {"/ab/c.c", "/a", "../ab/c.c"},
        {"/c.c", "/", "c.c"},
        {"/a", "/a", "."},
        {"out/debug", "out", "debug"},
        {"out", "out/debug", ".."},
        {"out", ".", "out"},
        {"../x", "y", "../../x"},
        {"x", "../y", "x"},
        {"x", "/y", "x"},
        {"/x", "y", "/x"},
        {"/x", "", "/x"},
    };
    for (const auto& [path, directory, relative] : cases)
        EXPECT_EQ(Path(text(path)).relativeDirPath(text(directory)), text(relative))
            << path << " from " << directory;
}

TEST(QTx, HandlesFiles)
{
    const TestFolder folder;
    const QString one = text(folder.write("one", "1"));
    const QString two = text(folder / "two");
    QFile::setPermissions(one, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(QTx::copyFile(one, two, false));
    EXPECT_EQ(folder.read("two"), "1");
    EXPECT_TRUE(QFile::permissions(two) & QFileDevice::ExeOwner);
    folder.write("two", "2");
    EXPECT_FALSE(QTx::copyFile(one, two, false));
    EXPECT_EQ(folder.read("two"), "2");
    EXPECT_TRUE(QTx::copyFile(one, two, true));
    EXPECT_EQ(folder.read("two"), "1");
    EXPECT_FALSE(QTx::copyFile(two, two, true));
    EXPECT_FALSE(QTx::copyFile(text(folder / "none"), two, true));
    EXPECT_EQ(folder.read("two"), "1");

    EXPECT_TRUE(QTx::setWritable(two, false));
    EXPECT_FALSE(QFile::permissions(two) & QFileDevice::WriteOwner);
    EXPECT_TRUE(QTx::setWritable(two, true));
    EXPECT_TRUE(QFile::permissions(two) & QFileDevice::WriteOwner);

    const QDateTime time = QDateTime::fromSecsSinceEpoch(1000000000, Qt::UTC);
    EXPECT_TRUE(QTx::setFileTimes(one, time));
    EXPECT_EQ(QTx::getUTCModificationTime(one), time);
    EXPECT_FALSE(QTx::setFileTimes(text(folder / "none"), time));

    EXPECT_TRUE(QTx::makeDir(text(folder / "a/b")));
    EXPECT_TRUE(QTx::makeDir(text(folder / "a/b")));
    EXPECT_FALSE(QTx::makeDir(one + u"/c"_s));
    EXPECT_TRUE(QTx::removeFile(two));
    EXPECT_FALSE(QTx::removeFile(two));
}

TEST(QTx, ReadsTheEnvironment)
{
    qputenv("HOME", "/home/user");
    EXPECT_EQ(QTx::userLocalAppDataDirectory(u"An Owner/A Product"_s),
              u"/home/user/.an_owner/a_product"_s);

    struct {
        const char* proxy;
        const char* server; ///< null: none
        int port;
    } const cases[] = {
        {"http://proxy.example:3128/", "proxy.example", 3128},
        {"proxy.example:8080", "proxy.example", 8080},
        {"http://user:secret@proxy.example", "proxy.example", 80},
        {"", nullptr, 0},
        {"http://", nullptr, 0},
        {"http://proxy:99999999", nullptr, 0},
    };
    for (const auto& [proxy, server, port] : cases) {
        qputenv("http_proxy", proxy);
        QString foundServer;
        int foundPort = 0;
        EXPECT_EQ(QTx::getProxyServerAndPort(foundServer, foundPort), server != nullptr) << proxy;
        EXPECT_EQ(foundServer, QString::fromLatin1(server)) << proxy;
        EXPECT_EQ(foundPort, port) << proxy;
    }
}

TEST(HexString, HasUpperCaseDigits)
{
    EXPECT_EQ(toHexString(0), u"0x0"_s);
    EXPECT_EQ(toHexString(0xfe0a), u"0xFE0A"_s);
    EXPECT_EQ(toHexString(0x1f, 4), u"0x001F"_s);
    EXPECT_EQ(toHexString(~quint64(0)), u"0xFFFFFFFFFFFFFFFF"_s);
}

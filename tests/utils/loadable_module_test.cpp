#include "support/counting_module.h"

#include "utils/loadable_module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

namespace {

const QString kModules = QStringLiteral(LEKTO_TEST_MODULES_DIR);

TEST(LoadableModuleTest, LoadsTheModuleOnceWhenManyThreadsAskAtOnce) {
    // A copy of its own, so that its count starts at nought whatever this process loaded before.
    QTemporaryDir folder;
    ASSERT_TRUE(
        QFile::copy(QDir(kModules).filePath(QStringLiteral("lekto_counting_module.so")),
                    QDir(folder.path()).filePath(QStringLiteral("lekto_counting_module.so"))));
    LoadableModule module(QStringLiteral("lekto_counting_module"), "lekto_counting_module",
                          folder.path());
    constexpr int kThreads = 8;
    std::vector<void*> objects(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            objects[i] = module.object();
        });
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_NE(objects.front(), nullptr) << module.error().toStdString();
    for (void* object : objects)
        EXPECT_EQ(object, objects.front());
    EXPECT_EQ(static_cast<CountingModule*>(objects.front())->entryCalls(), 1);
    EXPECT_TRUE(module.error().isEmpty());
}

// A module that is not there, not a module, or without its entry: the user is told which file,
// and nothing crashes; asking again gives the same answer.
TEST(LoadableModuleTest, AMissingOrBrokenModuleIsReportedWithItsFile) {
    struct Case {
        const char* name;
        QByteArray contents; // of NAME.so in an empty folder; empty: the file is not there
        const char* entry;
        QString message;
    };
    const QString module = QStringLiteral("lekto_counting_module");
    const QList<Case> cases = {
        {"missing", {}, "lekto_counting_module", QStringLiteral("缺少 Lekto 的组件文件")},
        {"notAModule", "not an ELF file", "lekto_counting_module",
         QStringLiteral("无法加载 Lekto 的组件")},
        {"withoutTheEntry", "copy", "no_such_entry",
         QStringLiteral("不完整（缺少 no_such_entry）")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath(module + QStringLiteral(".so"));
        if (c.contents == "copy") {
            ASSERT_TRUE(QFile::copy(QDir(kModules).filePath(module + QStringLiteral(".so")), file));
        } else if (!c.contents.isEmpty()) {
            QFile broken(file);
            ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
            broken.write(c.contents);
        }
        LoadableModule loader(module, c.entry, folder.path());
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_EQ(loader.object(), nullptr);
            EXPECT_TRUE(loader.error().contains(c.message)) << loader.error().toStdString();
            EXPECT_TRUE(loader.error().contains(file)) << loader.error().toStdString();
        }
    }
}

// Every program of the build tree, these tests included, looks in build/lib/lekto.
TEST(LoadableModuleTest, ProgramsOfTheBuildTreeLookInItsModuleFolder) {
    EXPECT_EQ(LoadableModule::defaultFolder(),
              QFileInfo(QStringLiteral(LEKTO_BINARY_DIR)).canonicalFilePath() +
                  QStringLiteral("/lib/lekto"));
}

} // namespace

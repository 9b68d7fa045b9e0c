// SPDX-License-Identifier: GPL-3.0-or-later
// The sound module and Qt Multimedia with it come with the first sound, not with the program;
// without the module every sound is silent. Run in a program that does not link Qt Multimedia.
#include "platform/core/Desktop.h"
#include "platform/qt/QtSound.h"
#include "tarvel/resources/Resources.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Whether a file whose name contains `name` is mapped into this process.
bool Mapped(const std::string& name) {
    QFile maps("/proc/self/maps");
    EXPECT_TRUE(maps.open(QIODevice::ReadOnly));
    return maps.readAll().contains(name.c_str());
}

const char* const kMultimedia = "libQt6Multimedia";

class SoundLoadTest : public testing::Test {
protected:
    SoundLoadTest() {
        static int argc = 1;
        static char name[] = "tarvel_sound_load_tests";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    ~SoundLoadTest() override { platform::qt::soundModuleName = module; }

    static void Play() {
        platform::PlayWave(kSoundCardLaid,
                           TarvelResources().Find(platform::ResourceType::Wave, kSoundCardLaid));
    }
    static void Deliver() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    const std::string module = platform::qt::soundModuleName;
    std::unique_ptr<QCoreApplication> app;
};

// First: once the module is loaded, it stays.
TEST_F(SoundLoadTest, WithoutTheModuleEverySoundIsSilent) {
    for (const char* name : {"libNoSuchSound.so", "libZorbel.so"}) {
        SCOPED_TRACE(name);
        platform::qt::soundModuleName = name;
        const QObjectList before = app->children();
        for (int k = 0; k < 2; ++k) {
            Play();
            Deliver();
        }
        EXPECT_EQ(app->children(), before);
    }
    EXPECT_FALSE(Mapped(kMultimedia));
    EXPECT_FALSE(Mapped(module));
}

TEST_F(SoundLoadTest, TheModuleAndQtMultimediaAreLoadedAtTheFirstSound) {
#if !VELKOR_SOUND_MODULE_BUILT
    GTEST_SKIP() << "built without Qt Multimedia: there is no sound module";
#endif
    ASSERT_FALSE(Mapped(kMultimedia)) << "the table library links it";
    ASSERT_FALSE(Mapped(module));
    Play();
    EXPECT_FALSE(Mapped(module)) << "asked for from any thread, played on the application's";
    Deliver();
    EXPECT_TRUE(Mapped(module));
    EXPECT_TRUE(Mapped(kMultimedia));
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Playing the table's sounds through the display layer. Each test points TMPDIR at a folder
// of its own: the player writes its WAVE files there, so what it made can be seen. The sound
// server is the test's own: none at all, or one whose only output plays into nothing.
#include "platform/core/Desktop.h"
#include "platform/qt/sound/TrailingSilence.h"
#include "tarvel/resources/Resources.h"
#include "tests/tarvel/resources/Pcm.h"
#include "tests/tarvel/resources/SoundServer.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using platform::ResourceType;

platform::ResourceModule::Bytes Wave(unsigned id) {
    return TarvelResources().Find(ResourceType::Wave, id);
}

QByteArray Copy(platform::ResourceModule::Bytes bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Laid twice from a worker, the return once from the calling thread.
void PlayThreeTimes() {
    std::thread worker([] {
        platform::PlayWave(kSoundCardLaid, Wave(kSoundCardLaid));
        platform::PlayWave(kSoundCardLaid, Wave(kSoundCardLaid));
    });
    worker.join();
    platform::PlayWave(kSoundCardBack, Wave(kSoundCardBack));
}

class PlayWaveTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid() && serverFolder_.isValid());
        previous_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp_.path().toLocal8Bit());
        ASSERT_EQ(QCoreApplication::instance(), nullptr);
    }
    // As a program ends: its event loop returns, then the application goes.
    void TearDown() override {
        if (app_) {
            QTimer::singleShot(0, app_.get(), &QCoreApplication::quit);
            app_->exec();
            app_.reset();
        }
        qputenv("TMPDIR", previous_);
    }

    void MakeApplication() {
        static int argc = 1;
        static char name[] = "tarvel_sound_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    static void DeliverPosted() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // The files written under TMPDIR, by their path.
    QStringList Written() const {
        QStringList files;
        QDirIterator it(temp_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files << it.next();
        }
        files.sort();
        return files;
    }

    QTemporaryDir temp_;
    // Made before TMPDIR points at temp_, so that what the server keeps is not taken for
    // what the player wrote.
    QTemporaryDir serverFolder_;
    QByteArray previous_;
    // Ends after the application, whose sounds are its clients.
    std::optional<SoundServer> server_;
    std::unique_ptr<QCoreApplication> app_;
};

TEST_F(PlayWaveTest, WithoutAnApplicationNothingIsMadeNowOrLater) {
    PlayThreeTimes();
    EXPECT_TRUE(Written().isEmpty());

    MakeApplication();
    DeliverPosted();
    EXPECT_TRUE(app_->findChildren<QSoundEffect*>().isEmpty());
    EXPECT_TRUE(Written().isEmpty());
}

// Qt asks the sound server for the outputs once in a process: a test that finds none leaves
// none for the tests after it in the same process (ctest runs each test in its own).
bool outputsAskedFor = false;

TEST_F(PlayWaveTest, WithoutAnAudioOutputNoEffectIsMade) {
    const QByteArray server = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", QFile::encodeName("unix:" + temp_.filePath("no-server")));
    outputsAskedFor = true;
    MakeApplication();
    const bool outputs = !QMediaDevices::audioOutputs().isEmpty();
    qputenv("PULSE_SERVER", server);
    if (outputs) {
        GTEST_SKIP() << "this build of Qt has an audio output without a sound server";
    }
    DeliverPosted();
    const QObjectList before = app_->children();
    PlayThreeTimes();
    DeliverPosted();
    EXPECT_TRUE(app_->findChildren<QSoundEffect*>().isEmpty());
    EXPECT_EQ(app_->children(), before);
    EXPECT_TRUE(Written().isEmpty());
}

TEST_F(PlayWaveTest, WithAnAudioOutputEachSoundGetsOneEffectThatPlaysToTheEnd) {
    if (!SoundServer::Installed()) {
        GTEST_SKIP() << "PulseAudio is not installed (scripts/deps installs it)";
    }
    if (outputsAskedFor) {
        GTEST_SKIP() << "this process asked for the outputs without a server: run it alone";
    }
    server_.emplace(serverFolder_.path());
    ASSERT_TRUE(server_->Ready()) << server_->Log().toStdString();
    MakeApplication();
    ASSERT_FALSE(QMediaDevices::audioOutputs().isEmpty()) << "the server's output";
    PlayThreeTimes();
    DeliverPosted();
    const QList<QSoundEffect*> effects = app_->findChildren<QSoundEffect*>();
    ASSERT_EQ(effects.size(), 2);
    for (QSoundEffect* effect : effects) {
        EXPECT_TRUE(effect->isPlaying());
    }
    const QDeadlineTimer deadline(30000);
    auto finished = [&] {
        return std::all_of(effects.begin(), effects.end(), [](QSoundEffect* e) {
            return e->status() != QSoundEffect::Loading && !e->isPlaying();
        });
    };
    while (!finished() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    for (QSoundEffect* effect : effects) {
        EXPECT_EQ(effect->status(), QSoundEffect::Ready)
            << effect->source().toString().toStdString();
        EXPECT_FALSE(effect->isPlaying());
    }

    // Each sound was written once: its samples, then the silence that lets it be heard out.
    std::vector<Pcm> written;
    for (const QString& path : Written()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto pcm = ReadPcm(
            {reinterpret_cast<const std::uint8_t*>(bytes.data()), std::size_t(bytes.size())});
        ASSERT_TRUE(pcm.has_value()) << path.toStdString();
        written.push_back(*pcm);
    }
    ASSERT_EQ(written.size(), 2u);
    std::vector<std::vector<std::int16_t>> expected;
    for (unsigned id : {kSoundCardLaid, kSoundCardBack}) {
        Pcm pcm = ReadPcm(Wave(id)).value_or(Pcm{});
        pcm.samples.resize(pcm.samples.size() + pcm.rate * platform::qt::kTrailingSilenceMs / 1000);
        expected.push_back(pcm.samples);
    }
    std::vector<std::vector<std::int16_t>> actual = {written[0].samples, written[1].samples};
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
}

// A WAVE file: "RIFF", its size, "WAVE", a 16-byte "fmt " chunk, then `chunks` as they are.
QByteArray MakeWave(int formatTag, int bits, const QByteArray& chunks) {
    const int channels = 1, rate = 8000, block = channels * bits / 8;
    QByteArray wave;
    auto put = [&](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            wave.append(char(value >> (8 * i)));
        }
    };
    wave.append("RIFF");
    put(4 + 24 + quint32(chunks.size()), 4);
    wave.append("WAVEfmt ");
    put(16, 4);
    put(quint32(formatTag), 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * block, 4);
    put(quint32(block), 2);
    put(quint32(bits), 2);
    return wave + chunks;
}

QByteArray Chunk(const char* id, const QByteArray& body, quint32 claimed) {
    QByteArray chunk(id, 4);
    for (int i = 0; i < 4; ++i) {
        chunk.append(char(claimed >> (8 * i)));
    }
    return chunk + body;
}

QByteArray Chunk(const char* id, const QByteArray& body) {
    return Chunk(id, body, quint32(body.size()));
}

TEST(TrailingSilence, FollowsTheSamplesOfATableSound) {
    const QByteArray laid = Copy(Wave(kSoundCardLaid));
    const QByteArray padded = platform::qt::WithTrailingSilence(laid, 300);
    const auto before = ReadPcm(Wave(kSoundCardLaid));
    const auto after =
        ReadPcm({reinterpret_cast<const std::uint8_t*>(padded.data()), std::size_t(padded.size())});
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(after.has_value()) << "the sizes in the header no longer add up";
    EXPECT_EQ(after->rate, before->rate);
    ASSERT_EQ(after->samples.size(), before->samples.size() + before->rate * 3 / 10);
    EXPECT_TRUE(std::equal(before->samples.begin(), before->samples.end(), after->samples.begin()));
    EXPECT_TRUE(std::all_of(after->samples.begin() + std::ptrdiff_t(before->samples.size()),
                            after->samples.end(), [](std::int16_t s) { return s == 0; }));
}

TEST(TrailingSilence, OfEightBitSamplesIsTheirMiddleValue) {
    const QByteArray wave = MakeWave(1, 8, Chunk("data", QByteArray("\x10\xf0", 2)));
    const QByteArray padded = platform::qt::WithTrailingSilence(wave, 250);
    ASSERT_EQ(padded.size(), wave.size() + 2000);
    EXPECT_EQ(padded.left(wave.size()).mid(44), wave.mid(44));
    EXPECT_EQ(padded.mid(wave.size()), QByteArray(2000, char(0x80)));
    EXPECT_EQ(quint8(padded[40]) | quint8(padded[41]) << 8, 2002);
    EXPECT_EQ(quint8(padded[4]) | quint8(padded[5]) << 8, padded.size() - 8);
}

TEST(TrailingSilence, LeavesWhatItCannotExtendAsItIs) {
    const QByteArray samples("\x01\x00\x02\x00", 4);
    const QByteArray good = MakeWave(1, 16, Chunk("data", samples));
    const struct {
        const char* what;
        QByteArray wave;
        int milliseconds;
    } cases[] = {
        {"nothing", {}, 300},
        {"only a RIFF header", QByteArray("RIFF\x04\0\0\0WAVE", 12), 300},
        {"no silence asked for", good, 0},
        {"more than a second", good, 1001},
        {"not PCM", MakeWave(3, 32, Chunk("data", samples)), 300},
        {"data without a format", QByteArray("RIFF\x10\0\0\0WAVE", 12) + Chunk("data", samples),
         300},
        {"a chunk after the data", good + Chunk("LIST", QByteArray(4, 'x')), 300},
        {"data longer than the file", MakeWave(1, 16, Chunk("data", samples, 400)), 300},
        {"data of half a sample", MakeWave(1, 16, Chunk("data", QByteArray(3, 'x'))), 300},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::qt::WithTrailingSilence(c.wave, c.milliseconds), c.wave) << c.what;
    }
    EXPECT_GT(platform::qt::WithTrailingSilence(good, 300).size(), good.size());
}

} // namespace

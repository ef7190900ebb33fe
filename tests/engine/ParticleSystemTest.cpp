/*
 * Checks particle systems built from property list files that most tests write on the spot, each
 * overriding a few keys of a plain default emitter. Time is moved on by ticks, and the results are
 * read as live particle counts, as pixels of the drawn frame or as recorded draw calls. Other
 * tests cover where the texture comes from, by file name or embedded in the description, and what
 * happens when a file is missing or broken. Pixel tests must have the harness draw before they
 * read a frame.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <zlib.h>

#include "GameHarness.h"
#include "HeadlessRenderer.h"
#include "PixelAssert.h"
#include "RecordingRenderer.h"
#include "TestPictures.h"
#include "engine/FileUtils.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "files/Base64.h"

using namespace engine;

namespace {

constexpr Color4B kWhite{255, 255, 255, 255};

// A particle description: the keys given over a plain red, motionless emitter.
std::string description(std::map<std::string, std::string> keys) {
    // Each value is a complete typed element, so an override has to bring its own tag, as in
    // <real>0.3</real>.
    std::map<std::string, std::string> all = {
        {"maxParticles", "<integer>50</integer>"},     {"particleLifespan", "<real>1</real>"},
        {"duration", "<real>-1</real>"},               {"emitterType", "<integer>0</integer>"},
        {"speed", "<real>0</real>"},                   {"startParticleSize", "<real>20</real>"},
        {"finishParticleSize", "<real>-1</real>"},     {"startColorRed", "<real>1</real>"},
        {"startColorGreen", "<real>0</real>"},         {"startColorBlue", "<real>0</real>"},
        {"startColorAlpha", "<real>1</real>"},         {"finishColorRed", "<real>1</real>"},
        {"finishColorGreen", "<real>0</real>"},        {"finishColorBlue", "<real>0</real>"},
        {"finishColorAlpha", "<real>1</real>"},        {"blendFuncSource", "<integer>770</integer>"},
        {"blendFuncDestination", "<integer>1</integer>"}, {"textureFileName", "<string>dot.png</string>"},
    };
    // A given key replaces the default or is added beside it.
    for (auto& [key, value] : keys) all[key] = value;
    std::string body;
    for (auto& [key, value] : all) {
        // An empty value leaves the key out of the file altogether, which is how a caller removes
        // a default.
        if (!value.empty()) body += "<key>" + key + "</key>" + value + "\n";
    }
    return "<plist version=\"1.0\"><dict>\n" + body + "</dict></plist>";
}

std::string gzipped(const std::vector<uint8_t>& bytes) {
    z_stream stream{};
    // Adding 16 to the window size of 15 makes zlib write a gzip header and trailer instead of its
    // own format.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The whole input is compressed by a single call, so the buffer must hold all of the output at
    // once. A PNG hardly shrinks further, hence the full input size plus room for the header and
    // trailer.
    std::vector<uint8_t> out(bytes.size() + 1024);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return std::string(out.begin(), out.end());
}

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = game.runScene();
        // With the writable folder on the search path, the tests can name their files without a
        // directory, and the texture name inside a description resolves there too.
        FileUtils::getInstance()->addSearchPath(game.writablePath());
        // The picture is plain white, so the colour of a drawn particle comes from its tint alone.
        writeTwoColourPng(file("dot.png"), 8, 8, kWhite, kWhite, false);
    }

    std::string file(const std::string& name) const { return game.writablePath() + name; }

    // Writes the description, loads it and puts the emitter at (500, 500) in the running scene,
    // where ticks reach it. If loading fails, nothing is attached and the null goes back to the
    // caller, so tests assert on the result first.
    ParticleSystemQuad* add(const std::string& name, const std::map<std::string, std::string>& keys = {}) {
        TempDir::writeFile(file(name), description(keys));
        ParticleSystemQuad* system = ParticleSystemQuad::create(name);
        if (system) {
            system->setPosition(500, 500);
            scene->addChild(system);
        }
        return system;
    }

    Rgba pixel(int x, int y) {
        Picture picture;
        // This has to be EXPECT, as ASSERT can be used only in functions that return void.
        EXPECT_TRUE(headlessRenderer().readPixels(0, picture.rgba, picture.width, picture.height));
        return picture.at(x, y);
    }

    GameHarness game;
    Scene* scene = nullptr;
};

TEST_F(ParticleSystemTest, LiveCountOverTimeStopAndReset) {
    ParticleSystemQuad* system = add("count.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isActive());
    // 50 particles over a life of 1 s make 50 births a second, and so about 25 alive after half a
    // second.
    EXPECT_FLOAT_EQ(system->getConfig().emissionRate, 50);   // maxParticles / particleLifespan

    game.advance(0.5);
    EXPECT_NEAR(system->getParticleCount(), 25, 1);
    // Two seconds in, births and deaths balance just below the limit of 50.
    game.advance(1.5);
    EXPECT_GE(system->getParticleCount(), 48);
    EXPECT_LE(system->getParticleCount(), 50);

    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    game.advance(0.5);
    EXPECT_NEAR(system->getParticleCount(), 25, 2);   // the older half has died, none came
    // The last particle was born just before the stop and lives 1 s. By now 1.1 s have passed, so
    // none can be left.
    game.advance(0.6);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), scene);             // no auto-remove asked for

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    game.advance(0.5);
    EXPECT_NEAR(system->getParticleCount(), 25, 1);
    // Resetting with some 25 particles alive drops them at once, without waiting for them to die.
    system->resetSystem();
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, FiniteDurationStopsAndAutoRemoveTakesItAway) {
    // 0.3 s at 50 births a second gives 15 particles.
    ParticleSystemQuad* system = add("burst.plist", {{"duration", "<real>0.3</real>"}});
    ASSERT_NE(system, nullptr);
    system->setAutoRemoveOnFinish(true);
    // Auto-removal takes away the scene's reference, so this one keeps the system readable for the
    // last two checks.
    RefPtr<ParticleSystemQuad> watch(system);
    game.advance(0.4);
    EXPECT_FALSE(system->isActive());
    EXPECT_NEAR(system->getParticleCount(), 15, 1);
    // At 0.9 s even the first particle has not reached its full second, so the system must stay in
    // the scene although it stopped emitting long ago.
    game.advance(0.5);
    EXPECT_EQ(system->getParent(), scene);   // particles still alive
    game.advance(1.0);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, DrawnAsTintedQuadsAndRadialModeCircles) {
    game.drawEvery(1);   // its pixels are read
    // One particle every 0.2 s, each orbiting the emitter at radius 100, a quarter turn a second.
    ParticleSystemQuad* system = add("orbit.plist", {{"emitterType", "<integer>1</integer>"},
                                                     {"particleLifespan", "<real>10</real>"},
                                                     {"maxRadius", "<real>100</real>"},
                                                     {"minRadius", "<real>100</real>"},
                                                     {"rotatePerSecond", "<real>90</real>"},
                                                     {"angle", "<real>0</real>"}});
    ASSERT_NE(system, nullptr);
    // The limit of 50 over a life of 10 s gives five births a second. At 60 ticks a second the
    // first is due at tick 12 and the second at tick 24, so exactly one exists now.
    game.ticks(13);   // the first particle, born at angle 0: left of the emitter
    ASSERT_EQ(system->getParticleCount(), 1);
    expectColour(pixel(400, 500), {255, 0, 0, 255});
    expectColour(pixel(500, 400), {0, 0, 0, 255});
    expectColour(pixel(500, 500), {0, 0, 0, 255});
    // Sixty ticks are one second, or 90 degrees. The particle is 20 wide, so being a tick or two
    // off still leaves it covering the pixel that is read.
    game.ticks(60);   // a quarter turn on: below it
    expectColour(pixel(500, 400), {255, 0, 0, 255});

    system->setOpacity(0);
    game.ticks(1);
    expectColour(pixel(500, 400), {0, 0, 0, 255});
}

TEST_F(ParticleSystemTest, DrawnWhereItsParticlesAreNotWhereTheEmitterIs) {
    // Born where the emitter was; they stay there when it moves.
    ParticleSystemQuad* system = add("left behind.plist", {{"particleLifespan", "<real>10</real>"}});
    ASSERT_NE(system, nullptr);
    game.ticks(13);
    ASSERT_GT(system->getParticleCount(), 0);
    RecordingRenderer renderer;
    renderer.view = Rect(0, 0, 100, 100);
    // The emitter now stands inside the view while its particles do not. No tick may run between
    // this move and the visits, since a particle born at (50, 50) would be drawn.
    system->setPosition(50, 50);
    system->visit(renderer, AffineTransform::identity());
    EXPECT_TRUE(renderer.calls.empty());   // all at (500, 500)

    // A 20 wide particle centred on 500 begins at 490, so a view ending at 491 just overlaps it.
    renderer.view = Rect(0, 0, 491, 491);   // reaches the particles' near corners
    system->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(renderer.calls.size(), 1u);
}

TEST_F(ParticleSystemTest, AnEndRadiusOfMinusOneKeepsTheStartRadius) {
    game.drawEvery(1);   // its pixels are read
    ParticleSystemQuad* system = add("ring.plist", {{"emitterType", "<integer>1</integer>"},
                                                    {"particleLifespan", "<real>10</real>"},
                                                    {"maxRadius", "<real>100</real>"},
                                                    {"minRadius", "<real>-1</real>"},
                                                    {"angle", "<real>0</real>"}});
    ASSERT_NE(system, nullptr);
    game.ticks(13);
    ASSERT_EQ(system->getParticleCount(), 1);
    // Stopping the births keeps the count at one during the long wait.
    system->stopSystem();
    // If -1 were taken as a real end radius, the particle would have shrunk to about 49.5 by now
    // and pixel (400, 500) would be black.
    game.advance(5);   // half its life on, it still sits 100 to the left
    ASSERT_EQ(system->getParticleCount(), 1);
    expectColour(pixel(400, 500), {255, 0, 0, 255});
}

TEST_F(ParticleSystemTest, EmbeddedTextureDataIsDecoded) {
    // 6 x 4 differs from the 8 x 8 of dot.png, so the texture's size proves that the embedded data
    // was used.
    writeTwoColourPng(file("embedded source.png"), 6, 4, kWhite, kWhite, false);
    std::vector<uint8_t> png;
    ASSERT_TRUE(FileUtils::getInstance()->getContents(file("embedded source.png"), png));
    const std::string zipped = gzipped(png);
    const std::string data = base64Encode(reinterpret_cast<const uint8_t*>(zipped.data()), zipped.size());

    // The named file does not exist, which leaves the embedded data as the one source for a
    // texture.
    ParticleSystemQuad* gz = add("gz.plist", {{"textureFileName", "<string>not shipped.png</string>"},
                                              {"textureImageData", "<string>" + data + "</string>"}});
    ASSERT_NE(gz, nullptr);
    ASSERT_NE(gz->getTexture(), nullptr);
    EXPECT_EQ(gz->getTexture()->getPixelsWide(), 6);

    const std::string raw = base64Encode(png.data(), png.size());
    // The same picture without gzip, and with no file name key at all, must load as well.
    ParticleSystemQuad* plain = add("raw.plist", {{"textureFileName", ""}, {"textureImageData", "<string>" + raw + "</string>"}});
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->getTexture(), nullptr);
    EXPECT_EQ(plain->getTexture()->getPixelsHigh(), 4);
}

// Designer files carry their texture inside them, and older exports carry a TIFF there, of
// either byte order. The one still particle shows the picture's four quarters upright (64
// pixels about the emitter), the half-clear one blended over the black.
TEST_F(ParticleSystemTest, DesignerFilesWithAnEmbeddedTiffDrawTheirPicture) {
    for (const char* name : {"glow-le.plist", "glow-be.plist"}) {
        SCOPED_TRACE(name);
        // Cleared for each file, so that a decoding message can be blamed on the right one.
        game.log().clear();
        ParticleSystemQuad* system = ParticleSystemQuad::create(std::string(BEDTIME_FIXTURES_DIR) + "/designer/" + name);
        ASSERT_NE(system, nullptr);
        ASSERT_NE(system->getTexture(), nullptr) << game.log().lines().size();
        EXPECT_FALSE(game.log().contains("cannot be decoded"));
        system->setPosition(500, 500);
        scene->addChild(system);
        game.drawEvery(1000);   // the first tick is drawn, the rest only tick
        game.advance(1.5);
        game.drawEvery(1);
        ASSERT_EQ(system->getParticleCount(), 1);
        game.ticks(1);
        // The picture spans 468 to 532 on both axes, so 484 and 516 are the middles of its
        // quarters, with y = 516 in the upper half. The last probe at x = 540 lies outside it and
        // must be black.
        expectColour(pixel(484, 516), {255, 0, 0, 255});
        expectColour(pixel(516, 516), {0, 255, 0, 255});
        expectColour(pixel(484, 484), {0, 0, 255, 255});
        expectColour(pixel(516, 484), {128, 128, 128, 255});
        expectColour(pixel(540, 500), {0, 0, 0, 255});
        // The first system must be gone before the second is drawn at the same place, or its
        // pixels could pass for the other's.
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, MissingOrMalformedFileLogsOneLineAndGivesNull) {
    game.log().clear();
    EXPECT_EQ(ParticleSystemQuad::create("absent.plist"), nullptr);
    EXPECT_EQ(game.log().lines().size(), 1u);
    EXPECT_EQ(game.log().count("absent.plist"), 1);

    // The file exists but breaks off before its elements are closed, so it fails in parsing and
    // not in lookup.
    TempDir::writeFile(file("broken.plist"), "<plist><dict><key>maxParticles</key>");
    game.log().clear();
    EXPECT_EQ(ParticleSystemQuad::create("broken.plist"), nullptr);
    EXPECT_EQ(game.log().lines().size(), 1u);
    EXPECT_EQ(game.log().count("broken.plist"), 1);

    game.log().clear();
    // Unlike a bad description, a missing texture is not fatal: it is logged and the system is
    // created without one.
    ParticleSystemQuad* untextured = add("untextured.plist", {{"textureFileName", "<string>gone.png</string>"}});
    ASSERT_NE(untextured, nullptr);   // still a system, drawn flat
    EXPECT_EQ(untextured->getTexture(), nullptr);
    EXPECT_EQ(game.log().count("gone.png"), 1);
}

} // namespace

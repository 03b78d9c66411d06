// Emitter property lists: every key lands in its field, the defaults, the computed emission rate,
// the texture beside the file, and refused emitters with their one log line.
#include "engine/formats/ParticleConfig.h"

#include "FormatTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::ParticleConfig;
using formattest::plistDocument;
using EmitterType = ParticleConfig::EmitterType;

// Builds a whole document around the entries, so a test spells out only the keys it is about.
// Nothing is added on the way: entries without "maxParticles" make an emitter that parsing
// refuses.
std::string emitter(const std::string& entries) {
    return plistDocument("<dict>" + entries + "</dict>");
}

// std::to_string writes six decimals, so 0.5 becomes "0.500000" and -3 becomes "-3.000000". That
// is exact for the whole and half numbers used here, but a value with more decimals would be
// rounded in the text.
std::string realEntry(const std::string& key, double value) {
    return "<key>" + key + "</key><real>" + std::to_string(value) + "</real>";
}

// Pairs a key of the file with a way to read the field it fills. A function is used because some
// keys fill part of a nested value, such as gravity.x, which a plain pointer to a member of
// ParticleConfig cannot name.
struct NumberField {
    const char* key;
    std::function<float(const ParticleConfig&)> field;
};

// Each numeric key with the field it must fill.
const std::vector<NumberField>& numberFields() {
    // Built once, so every call returns the same list in the same order. The test below depends on
    // that order: it derives each value from the index when writing and again when checking. A new
    // key can go anywhere in the list. "maxParticles" is left out because it is an integer with
    // its own check.
    static const std::vector<NumberField> fields = {
        {"duration", [](const ParticleConfig& c) { return c.duration; }},
        {"angle", [](const ParticleConfig& c) { return c.angle; }},
        {"angleVariance", [](const ParticleConfig& c) { return c.angleVariance; }},
        {"sourcePositionx", [](const ParticleConfig& c) { return c.sourcePosition.x; }},
        {"sourcePositiony", [](const ParticleConfig& c) { return c.sourcePosition.y; }},
        {"sourcePositionVariancex",
         [](const ParticleConfig& c) { return c.sourcePositionVariance.x; }},
        {"sourcePositionVariancey",
         [](const ParticleConfig& c) { return c.sourcePositionVariance.y; }},
        {"speed", [](const ParticleConfig& c) { return c.speed; }},
        {"speedVariance", [](const ParticleConfig& c) { return c.speedVariance; }},
        {"gravityx", [](const ParticleConfig& c) { return c.gravity.x; }},
        {"gravityy", [](const ParticleConfig& c) { return c.gravity.y; }},
        {"radialAcceleration", [](const ParticleConfig& c) { return c.radialAcceleration; }},
        {"radialAccelVariance",
         [](const ParticleConfig& c) { return c.radialAccelerationVariance; }},
        {"tangentialAcceleration",
         [](const ParticleConfig& c) { return c.tangentialAcceleration; }},
        {"tangentialAccelVariance",
         [](const ParticleConfig& c) { return c.tangentialAccelerationVariance; }},
        {"maxRadius", [](const ParticleConfig& c) { return c.maxRadius; }},
        {"maxRadiusVariance", [](const ParticleConfig& c) { return c.maxRadiusVariance; }},
        {"minRadius", [](const ParticleConfig& c) { return c.minRadius; }},
        {"minRadiusVariance", [](const ParticleConfig& c) { return c.minRadiusVariance; }},
        {"rotatePerSecond", [](const ParticleConfig& c) { return c.rotatePerSecond; }},
        {"rotatePerSecondVariance",
         [](const ParticleConfig& c) { return c.rotatePerSecondVariance; }},
        {"particleLifespan", [](const ParticleConfig& c) { return c.particleLifespan; }},
        {"particleLifespanVariance",
         [](const ParticleConfig& c) { return c.particleLifespanVariance; }},
        {"startParticleSize", [](const ParticleConfig& c) { return c.startParticleSize; }},
        {"startParticleSizeVariance",
         [](const ParticleConfig& c) { return c.startParticleSizeVariance; }},
        {"finishParticleSize", [](const ParticleConfig& c) { return c.finishParticleSize; }},
        {"finishParticleSizeVariance",
         [](const ParticleConfig& c) { return c.finishParticleSizeVariance; }},
        {"rotationStart", [](const ParticleConfig& c) { return c.rotationStart; }},
        {"rotationStartVariance", [](const ParticleConfig& c) { return c.rotationStartVariance; }},
        {"rotationEnd", [](const ParticleConfig& c) { return c.rotationEnd; }},
        {"rotationEndVariance", [](const ParticleConfig& c) { return c.rotationEndVariance; }},
        {"startColorRed", [](const ParticleConfig& c) { return c.startColor.r; }},
        {"startColorGreen", [](const ParticleConfig& c) { return c.startColor.g; }},
        {"startColorBlue", [](const ParticleConfig& c) { return c.startColor.b; }},
        {"startColorAlpha", [](const ParticleConfig& c) { return c.startColor.a; }},
        {"startColorVarianceRed", [](const ParticleConfig& c) { return c.startColorVariance.r; }},
        {"startColorVarianceGreen", [](const ParticleConfig& c) { return c.startColorVariance.g; }},
        {"startColorVarianceBlue", [](const ParticleConfig& c) { return c.startColorVariance.b; }},
        {"startColorVarianceAlpha", [](const ParticleConfig& c) { return c.startColorVariance.a; }},
        {"finishColorRed", [](const ParticleConfig& c) { return c.finishColor.r; }},
        {"finishColorGreen", [](const ParticleConfig& c) { return c.finishColor.g; }},
        {"finishColorBlue", [](const ParticleConfig& c) { return c.finishColor.b; }},
        {"finishColorAlpha", [](const ParticleConfig& c) { return c.finishColor.a; }},
        {"finishColorVarianceRed", [](const ParticleConfig& c) { return c.finishColorVariance.r; }},
        {"finishColorVarianceGreen",
         [](const ParticleConfig& c) { return c.finishColorVariance.g; }},
        {"finishColorVarianceBlue",
         [](const ParticleConfig& c) { return c.finishColorVariance.b; }},
        {"finishColorVarianceAlpha",
         [](const ParticleConfig& c) { return c.finishColorVariance.a; }},
        {"emissionRate", [](const ParticleConfig& c) { return c.emissionRate; }},
    };
    return fields;
}

// Writes one file with all the keys of the table and reads each field back through the same table.
// As "emissionRate" is among them, the file's own rate is checked here and not the computed one.
TEST(ParticleConfigTest, EveryNumericKeyFillsItsOwnField) {
    // A distinct value per key, so a key read into the wrong field shows.
    std::string entries = "<key>maxParticles</key><integer>300</integer>";
    // The first key gets 0.5, the second 1.5, and "speed" at index 7 gets 7.5. Halves are exact as
    // text, double and float, so rounding cannot hide a mix-up. All values are positive because a
    // negative life or rate is refused. Colours get values far above 1, such as 31.5 for
    // "startColorRed", and must come back unclamped.
    for (size_t i = 0; i < numberFields().size(); ++i) {
        entries += realEntry(numberFields()[i].key, 0.5 + static_cast<double>(i));
    }
    // Set up before parsing, because the check for an empty log has to cover everything the parser
    // writes.
    testsupport::LogCapture log;

    const auto config = ParticleConfig::parse(emitter(entries), "all.plist");

    ASSERT_TRUE(config.has_value());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(config->maxParticles, 300);
    for (size_t i = 0; i < numberFields().size(); ++i) {
        // Names the key in a failure message; without it only an index into the table would be
        // known.
        SCOPED_TRACE(numberFields()[i].key);
        EXPECT_FLOAT_EQ(numberFields()[i].field(*config), 0.5f + static_cast<float>(i));
    }
}

// Mixes number types on purpose for the reader: "maxParticles" and "emitterType" come as reals,
// "speed" as an integer, and all must be taken. The file also holds keys that no check here reads,
// such as "configName" and "yCoordFlipped", and these must not cause a log line.
TEST(ParticleConfigTest, ReadsAGravityEmitterAsEditorsWriteIt) {
    const std::string text = emitter(R"(
    <key>angle</key><real>90</real>
    <key>angleVariance</key><real>360</real>
    <key>blendFuncDestination</key><integer>1</integer>
    <key>blendFuncSource</key><integer>770</integer>
    <key>configName</key><string>yanhua_zi</string>
    <key>duration</key><real>0.1</real>
    <key>emitterType</key><real>0</real>
    <key>finishParticleSize</key><real>-1</real>
    <key>gravityx</key><real>0</real>
    <key>gravityy</key><real>-600</real>
    <key>maxParticles</key><real>90</real>
    <key>particleLifespan</key><real>1.5</real>
    <key>speed</key><integer>450</integer>
    <key>textureFileName</key><string>star 1.png</string>
    <key>textureImageData</key><string>H4sIAAAAAAAAA+3BMQEAAADCoPVPbQwfoAAAAAAAAAAAAAAAAAAAAIC3AYbSVKsAQAAA</string>
    <key>yCoordFlipped</key><integer>1</integer>)");
    testsupport::LogCapture log;

    // The path is only a name here: parse works on the text it is given, and uses the path for the
    // texture's folder and for log lines.
    const auto config = ParticleConfig::parse(text, "res/Particle/yanhua_zi.plist");

    ASSERT_TRUE(config.has_value());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(config->emitterType, EmitterType::eGravity);
    EXPECT_EQ(config->maxParticles, 90);
    EXPECT_FLOAT_EQ(config->speed, 450.0f);
    EXPECT_FLOAT_EQ(config->gravity.y, -600.0f);
    EXPECT_FLOAT_EQ(config->duration, 0.1f);
    // The file's -1 is the marker for a particle that keeps its start size, not a real size, so it
    // must come through unchanged and not be refused as negative.
    EXPECT_FLOAT_EQ(config->finishParticleSize, ParticleConfig::kSizeSameAsStart);
    EXPECT_EQ(config->blendFuncSource, ParticleConfig::kGlSrcAlpha);
    EXPECT_EQ(config->blendFuncDestination, ParticleConfig::kGlOne);
    // The file gives no rate, so it is computed as the count divided by the life: 90 / 1.5 = 60
    // per second.
    EXPECT_FLOAT_EQ(config->emissionRate, 60.0f);
    EXPECT_EQ(config->textureFileName, "star 1.png");
    // The folder of the emitter's path is put before the texture name, and the space in the name
    // is kept as it is.
    EXPECT_EQ(config->texturePath, "res/Particle/star 1.png");

    // A plain record: the game retunes a loaded emitter in place.
    ParticleConfig tuned = *config;
    tuned.speed *= 2.0f / 3.0f;
    // Integer division, as the count is an int: 90 / 3 gives 30 exactly, while a count that 3 does
    // not divide would lose its remainder.
    tuned.maxParticles /= 3;
    tuned.gravity = tuned.gravity / 3.0f;
    tuned.particleLifespan *= 0.5f;
    EXPECT_FLOAT_EQ(tuned.speed, 300.0f);
    EXPECT_EQ(tuned.maxParticles, 30);
    EXPECT_FLOAT_EQ(tuned.gravity.y, -200.0f);
    EXPECT_FLOAT_EQ(tuned.particleLifespan, 0.75f);
}

// Covers the keys that matter to a circling emitter. The turn rate is negative in the file, so
// this also shows that a minus sign is legal there, unlike in the life or the emission rate.
TEST(ParticleConfigTest, ReadsARadialEmitter) {
    const std::string text = emitter(
        "<key>maxParticles</key><integer>40</integer><key>emitterType</key><integer>1</integer>"
        "<key>maxRadius</key><real>120</real><key>maxRadiusVariance</key><real>10</real>"
        "<key>minRadius</key><real>5</real><key>rotatePerSecond</key><real>-180</real>"
        "<key>rotatePerSecondVariance</key><real>30</real>"
        "<key>particleLifespan</key><real>2</real>");

    const auto config = ParticleConfig::parse(text, "quanpin.plist");

    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->emitterType, EmitterType::eRadial);
    EXPECT_FLOAT_EQ(config->maxRadius, 120.0f);
    EXPECT_FLOAT_EQ(config->maxRadiusVariance, 10.0f);
    EXPECT_FLOAT_EQ(config->minRadius, 5.0f);
    EXPECT_FLOAT_EQ(config->rotatePerSecond, -180.0f);
    EXPECT_FLOAT_EQ(config->rotatePerSecondVariance, 30.0f);
    // Computed in the same way as for a gravity emitter: 40 particles over a life of 2 seconds
    // give 20 per second.
    EXPECT_FLOAT_EQ(config->emissionRate, 20.0f);
}

// "maxParticles" is the one key an emitter cannot do without, so this is the smallest file that
// parses. All other fields must hold what a default-constructed config holds.
TEST(ParticleConfigTest, MissingKeysKeepTheDefaults) {
    const auto config =
        ParticleConfig::parse(emitter("<key>maxParticles</key><integer>25</integer>"), "min.plist");

    ASSERT_TRUE(config.has_value());
    // Serves as the reference for the colours, so their default values are not repeated here and
    // may change without touching this test.
    const ParticleConfig defaults;
    EXPECT_EQ(config->maxParticles, 25);
    // Without a "duration" the emitter is endless, not one that ends at once.
    EXPECT_FLOAT_EQ(config->duration, ParticleConfig::kDurationInfinite);
    EXPECT_EQ(config->emitterType, EmitterType::eGravity);
    EXPECT_FLOAT_EQ(config->particleLifespan, 1.0f);
    EXPECT_FLOAT_EQ(config->speed, 0.0f);
    EXPECT_TRUE(config->startColor == defaults.startColor);
    EXPECT_TRUE(config->finishColorVariance == defaults.finishColorVariance);
    EXPECT_EQ(config->blendFuncSource, ParticleConfig::kGlSrcAlpha);
    EXPECT_EQ(config->blendFuncDestination, ParticleConfig::kGlOneMinusSrcAlpha);
    EXPECT_EQ(config->textureFileName, "");
    // No texture name must give an empty path too, so that a caller can tell "no texture" from a
    // picture beside the file.
    EXPECT_EQ(config->texturePath, "");
    // maxParticles / the default life of one second.
    EXPECT_FLOAT_EQ(config->emissionRate, 25.0f);
}

// Checks where the rate comes from and which of two spellings of one key is used. Each case adds
// its entries to the same count of 100, so the expected rates are easy to follow.
TEST(ParticleConfigTest, EmissionRateAndSpellings) {
    struct Case {
        const char* what;
        std::string entries;
        int maxParticles;
        float emissionRate;
        float radialVariance;
    };
    // The first case gives 100 / 4 = 25, and in the second the file's 7 replaces that 25. In the
    // third the presence of the key decides, not its value: a rate of 0 counts as given, so
    // nothing is divided by the life and a life of 0 is accepted. The last two set no life, so the
    // default of one second gives 100 / 1 = 100; they differ only in the variance, where the short
    // spelling wins although both are present.
    const std::vector<Case> cases = {
        {"rate from the life", realEntry("particleLifespan", 4), 100, 25.0f, 0.0f},
        {"rate from the file wins", realEntry("particleLifespan", 4) + realEntry("emissionRate", 7),
         100, 7.0f, 0.0f},
        {"a zero rate is kept", realEntry("emissionRate", 0) + realEntry("particleLifespan", 0),
         100, 0.0f, 0.0f},
        {"the long variance spelling", realEntry("radialAccelerationVariance", 3), 100, 100.0f,
         3.0f},
        {"the short spelling wins over the long one",
         realEntry("radialAccelVariance", 2) + realEntry("radialAccelerationVariance", 3), 100,
         100.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto config = ParticleConfig::parse(
            emitter("<key>maxParticles</key><integer>100</integer>" + c.entries), "e.plist");
        ASSERT_TRUE(config.has_value());
        EXPECT_EQ(config->maxParticles, c.maxParticles);
        EXPECT_FLOAT_EQ(config->emissionRate, c.emissionRate);
        EXPECT_FLOAT_EQ(config->radialAccelerationVariance, c.radialVariance);
    }
    // A fractional count from an editor that writes every number as a real is truncated.
    const auto fractional =
        ParticleConfig::parse(emitter("<key>maxParticles</key><real>12.9</real>"), "e.plist");
    // 12.9 must become 12 and not 13. The range check comes before the cut, as the refused value
    // 0.5 further down shows.
    ASSERT_TRUE(fractional.has_value());
    EXPECT_EQ(fractional->maxParticles, 12);
}

// Checks the accepted set through a full parse, and the refused values by asking isBlendFactor
// directly.
TEST(ParticleConfigTest, AcceptsEveryGlBlendFactorAndNothingElse) {
    // The set is 0, 1 and the unbroken run 0x300 to 0x308, which is 768 to 776 in decimal. The 770
    // and 771 found in emitter files are 0x302 and 0x303.
    const std::vector<int> factors = {0,     1,     0x300, 0x301, 0x302, 0x303,
                                      0x304, 0x305, 0x306, 0x307, 0x308};
    // Only the source factor is set, so the destination keeps its default and cannot be the cause
    // of a failure.
    for (int factor : factors) {
        SCOPED_TRACE(factor);
        const auto config = ParticleConfig::parse(
            emitter("<key>maxParticles</key><integer>1</integer><key>blendFuncSource</key>"
                    "<integer>" +
                    std::to_string(factor) + "</integer>"),
            "e.plist");
        ASSERT_TRUE(config.has_value());
        EXPECT_EQ(config->blendFuncSource, factor);
    }
    // These lie just outside the set: 2 follows 1, 0x2FF and 0x309 sit on either side of the run,
    // -1 is negative, and 1542 is well beyond it.
    for (int factor : {2, 0x2FF, 0x309, -1, 771 * 2}) {
        SCOPED_TRACE(factor);
        EXPECT_FALSE(ParticleConfig::isBlendFactor(factor));
    }
}

// The rule for a bad emitter is that the caller gets no config at all, never a half-filled one,
// and the log gets exactly one line that begins with the path passed to parse.
TEST(ParticleConfigTest, RefusedEmittersGiveNoConfigAndOneClearLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string line;
    };
    // A valid count, put before the entry under test. Without it the missing "maxParticles" would
    // be a second reason to refuse the emitter.
    const std::string count = "<key>maxParticles</key><integer>10</integer>";
    // The expected lines are exact, so a change of wording in the parser must be made here as
    // well. Range messages show the number as the file gave it: 0.5 is reported as 0.5 and not as
    // the 0 it would be cut to. 100001 is one past the upper limit. For a wrong type, the word in
    // brackets is the type found. A life of 0 is refused only because no rate is given; the same
    // life passes in an earlier test that sets one.
    const std::vector<Case> cases = {
        {"no maxParticles", emitter(realEntry("speed", 1)),
         "e.plist: \"maxParticles\" is missing or not a number"},
        {"maxParticles as text", emitter("<key>maxParticles</key><string>10</string>"),
         "e.plist: \"maxParticles\" is missing or not a number"},
        {"zero maxParticles", emitter("<key>maxParticles</key><integer>0</integer>"),
         "e.plist: \"maxParticles\" is 0, outside 1..100000"},
        {"negative maxParticles", emitter("<key>maxParticles</key><integer>-5</integer>"),
         "e.plist: \"maxParticles\" is -5, outside 1..100000"},
        {"maxParticles below one", emitter("<key>maxParticles</key><real>0.5</real>"),
         "e.plist: \"maxParticles\" is 0.5, outside 1..100000"},
        {"absurd maxParticles", emitter("<key>maxParticles</key><integer>100001</integer>"),
         "e.plist: \"maxParticles\" is 100001, outside 1..100000"},
        {"unknown emitter type", emitter(count + "<key>emitterType</key><integer>2</integer>"),
         "e.plist: \"emitterType\" must be 0 (gravity) or 1 (radial)"},
        {"emitter type as text", emitter(count + "<key>emitterType</key><string>0</string>"),
         "e.plist: \"emitterType\" must be 0 (gravity) or 1 (radial)"},
        {"unknown blend factor",
         emitter(count + "<key>blendFuncSource</key><integer>999</integer>"),
         "e.plist: \"blendFuncSource\" is not a GL blend factor"},
        {"fractional blend factor",
         emitter(count + "<key>blendFuncDestination</key><real>770.5</real>"),
         "e.plist: \"blendFuncDestination\" is not a GL blend factor"},
        {"speed as text", emitter(count + "<key>speed</key><string>fast</string>"),
         "e.plist: \"speed\" is not a number (string)"},
        {"colour as a bool", emitter(count + "<key>startColorRed</key><true/>"),
         "e.plist: \"startColorRed\" is not a number (bool)"},
        {"a real too big for a float", emitter(count + "<key>angle</key><real>1e300</real>"),
         "e.plist: \"angle\" is 1e+300, too large"},
        {"texture name as a number", emitter(count + "<key>textureFileName</key><real>1</real>"),
         "e.plist: \"textureFileName\" is not a string (real)"},
        {"negative life", emitter(count + realEntry("particleLifespan", -1)),
         "e.plist: \"particleLifespan\" is negative"},
        {"zero life without a rate", emitter(count + realEntry("particleLifespan", 0)),
         "e.plist: without \"emissionRate\", \"particleLifespan\" must be positive"},
        {"negative rate", emitter(count + realEntry("emissionRate", -3)),
         "e.plist: \"emissionRate\" is negative"},
        {"root is an array", plistDocument("<array/>"),
         "e.plist: the emitter root is not a dict (array)"},
        {"not a property list", "maxParticles = 10",
         "e.plist: line 1: malformed XML (XML_ERROR_PARSING_TEXT)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so the comparison below sees only the lines of this parse.
        testsupport::LogCapture log;

        EXPECT_FALSE(ParticleConfig::parse(c.text, "e.plist").has_value());
        // Comparing the whole list also catches a second line, which a search for the expected
        // text would miss.
        EXPECT_EQ(log.lines(), (std::vector<std::string>{c.line}));
    }
}

// Goes through files instead of text: one good emitter, one that is absent, and two that exist but
// cannot be parsed. Bare names are used throughout, so the search paths have to find the folder.
TEST(ParticleConfigTest, LoadsEmittersThroughTheSearchPaths) {
    testsupport::TempDirectory temp;
    formattest::writeFixture(
        temp.file("res/Particle/qiaoya1.plist"),
        emitter("<key>maxParticles</key><integer>10</integer><key>textureFileName</key>"
                "<string>qiaoya1.png</string>"));
    // Only the eight bytes that open a PNG file, standing in for a picture saved under the wrong
    // extension.
    formattest::writeFixture(temp.file("res/Particle/picture.plist"),
                             std::string("\x89PNG\r\n\x1a\n", 8));
    // Half of a valid document: it ends before the closing tags, as a file does when its writing
    // was broken off.
    const std::string whole = emitter("<key>maxParticles</key><integer>10</integer>");
    formattest::writeFixture(temp.file("res/Particle/cut.plist"),
                             whole.substr(0, whole.size() / 2));
    // Points the search at the folder of the fixtures, which is why the names below carry no
    // folder.
    formattest::SearchPathGuard paths({temp.file("res/Particle")});
    testsupport::LogCapture log;

    const auto config = ParticleConfig::loadFile("qiaoya1.plist");
    ASSERT_TRUE(config.has_value());
    // The texture path is built from the place where the emitter was found, not from the bare name
    // asked for. The picture itself is never written here, so loading neither needs it nor
    // complains that it is absent.
    EXPECT_EQ(config->texturePath, temp.file("res/Particle/qiaoya1.png"));
    EXPECT_TRUE(log.lines().empty());

    EXPECT_FALSE(ParticleConfig::loadFile("gas_disappear.plist").has_value());
    // A file that is not found has no full path, so its line starts with the name as it was asked
    // for.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"gas_disappear.plist: cannot read the file"}));

    for (const char* refused : {"picture.plist", "cut.plist"}) {
        SCOPED_TRACE(refused);
        // Drops the lines of the earlier loads; otherwise the count of one below would fail.
        log.clear();
        EXPECT_FALSE(ParticleConfig::loadFile(refused).has_value());
        ASSERT_EQ(log.lines().size(), 1u);
        // A search that may start only at position 0 is a test for a prefix. Files that were found
        // are reported with their full path, and the rest of the line is left open.
        EXPECT_EQ(log.lines()[0].rfind(temp.file("res/Particle/") + refused + ": ", 0), 0u);
    }
}

} // namespace

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <ostream>

// Runs the real artwork program into a temporary folder and reads its pictures back the
// way the editor's film-strip loaders will: single pictures cut into equal frames, and
// 128-frame strips read from four pictures of 32 frames each.
namespace
{
enum class Kind
{
    background,
    overlay,
    single,
    quarters
};

struct Expected
{
    const char* name; // full file name, or base name of a quarter strip
    Kind kind;
    int frames;
    int designWidth; // the rectangle the editor draws it into, 1800 x 1200 design
    int designHeight;
};

void PrintTo(const Expected& e, std::ostream* os)
{
    *os << e.name;
}

// Names, frame counts and the editor's rectangles for every picture it loads.
const Expected expectedPictures[] = {
    {"base_model.png", Kind::background, 1, 1800, 1200},
    {"shadow.png", Kind::overlay, 1, 1800, 1200},
    {"Knob_Left_filmstrip", Kind::quarters, 128, 190, 172},
    {"Knob_Right_filmstrip", Kind::quarters, 128, 135, 121},
    {"Knob_IN_filmstrip", Kind::quarters, 128, 242, 74},
    {"Knob_MIX_filmstrip", Kind::quarters, 128, 240, 74},
    {"Knob_OUT_filmstrip", Kind::quarters, 128, 240, 74},
    {"LED_Position_filmstrip", Kind::quarters, 128, 17, 110},
    {"Btn_Source_filmstrip.png", Kind::single, 3, 200, 32},
    {"Btn_Direction_filmstrip.png", Kind::single, 3, 200, 32},
    {"Btn_Easing_filmstrip.png", Kind::single, 3, 200, 31},
    {"Btn_Filter_filmstrip.png", Kind::single, 7, 272, 41},
    {"Btn_Rate_filmstrip.png", Kind::single, 20, 200, 32},
    {"Btn_1_filmstrip.png", Kind::single, 2, 40, 41},
    {"Btn_2_filmstrip.png", Kind::single, 2, 41, 41},
    {"Btn_3_filmstrip.png", Kind::single, 2, 41, 41},
    {"Btn_4_filmstrip.png", Kind::single, 2, 40, 41},
    {"Btn_5_filmstrip.png", Kind::single, 2, 41, 41},
    {"Btn_6_filmstrip.png", Kind::single, 2, 41, 41},
    {"Btn_7_filmstrip.png", Kind::single, 2, 40, 41},
    {"Btn_8_filmstrip.png", Kind::single, 2, 41, 41},
    {"Btn_9_filmstrip.png", Kind::single, 2, 41, 41},
    {"Btn_10_filmstrip.png", Kind::single, 2, 40, 41},
    {"Btn_11_filmstrip.png", Kind::single, 2, 40, 41},
    {"Btn_12_filmstrip.png", Kind::single, 2, 41, 41},
    {"Btn_13_filmstrip.png", Kind::single, 2, 41, 41},
    {"Btn_14_filmstrip.png", Kind::single, 2, 40, 41},
    {"Btn_15_filmstrip.png", Kind::single, 2, 41, 41},
    {"Btn_16_filmstrip.png", Kind::single, 2, 41, 41},
    {"Btn_17_filmstrip.png", Kind::single, 2, 40, 41},
    {"Btn_18_filmstrip.png", Kind::single, 2, 41, 41},
    {"Btn_19_filmstrip.png", Kind::single, 2, 41, 41},
    {"Btn_20_filmstrip.png", Kind::single, 2, 40, 41},
    {"Btn_Bypass_filmstrip.png", Kind::single, 2, 41, 27},
    {"LED_filmstrip.png", Kind::single, 2, 1274, 28},
};

juce::File generatorOutput();

// Removes the generator's folder once every test has run.
class OutputCleanup : public ::testing::Environment
{
public:
    void TearDown() override { generatorOutput().deleteRecursively(); }
};
const auto* const cleanup = ::testing::AddGlobalTestEnvironment(new OutputCleanup);

juce::File generatorOutput()
{
    static const juce::File folder = []
    {
        auto dir = juce::File::createTempFile("tindra-artwork");
        juce::ChildProcess generator;
        juce::StringArray command{TINDRA_ARTWORK_EXE, dir.getFullPathName()};
        if (!generator.start(command) || !generator.waitForProcessToFinish(240000) ||
            generator.getExitCode() != 0)
            return juce::File();
        return dir;
    }();
    return folder;
}

juce::Image frameOf(const juce::Image& picture, int column, int frameWidth)
{
    return picture.getClippedImage({column * frameWidth, 0, frameWidth, picture.getHeight()});
}

bool samePixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y).getARGB() != b.getPixelAt(x, y).getARGB())
                return false;
    return true;
}

int opaquePixels(const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt(x, y).getAlpha() > 128 ? 1 : 0;
    return count;
}

// A frame must be at least as large as the rectangle it fills at 1800 x 1200, and keep
// that rectangle's shape within a pixel, so the editor never stretches it out of shape.
void expectFrameFits(int frameWidth, int frameHeight, const Expected& e)
{
    EXPECT_GE(frameWidth, e.designWidth);
    EXPECT_GE(frameHeight, e.designHeight);
    const double heightForWidth = (double)frameWidth * e.designHeight / e.designWidth;
    EXPECT_NEAR(frameHeight, heightForWidth, 1.0);
}

class ArtworkPicture : public ::testing::TestWithParam<Expected>
{
};

TEST_P(ArtworkPicture, HasTheGeometryTheEditorLoads)
{
    const auto& e = GetParam();
    const auto folder = generatorOutput();
    ASSERT_TRUE(folder.isDirectory()) << "the generator did not run";

    if (e.kind == Kind::quarters)
    {
        std::array<juce::Image, 4> quarters;
        for (int q = 0; q < 4; ++q)
        {
            const auto file = folder.getChildFile(juce::String(e.name) + "_q" + juce::String(q + 1) + ".png");
            quarters[(size_t)q] = juce::ImageFileFormat::loadFrom(file);
            ASSERT_TRUE(quarters[(size_t)q].isValid()) << file.getFileName();
            EXPECT_EQ(quarters[(size_t)q].getWidth() % 32, 0) << file.getFileName();
            EXPECT_EQ(quarters[(size_t)q].getBounds(), quarters[0].getBounds()) << file.getFileName();
        }
        const int frameWidth = quarters[0].getWidth() / 32;
        expectFrameFits(frameWidth, quarters[0].getHeight(), e);

        // Frames 1 to 128 in order: every step moves the picture, and no frame is blank.
        juce::Image previous;
        for (int frame = 0; frame < 128; ++frame)
        {
            const auto current = frameOf(quarters[(size_t)(frame / 32)], frame % 32, frameWidth);
            EXPECT_GT(opaquePixels(current), 0) << "frame " << frame + 1;
            if (previous.isValid())
            {
                EXPECT_FALSE(samePixels(previous, current)) << "frames " << frame << " and " << frame + 1;
            }
            previous = current;
        }
        return;
    }

    const auto picture = juce::ImageFileFormat::loadFrom(folder.getChildFile(e.name));
    ASSERT_TRUE(picture.isValid());

    if (e.kind == Kind::background || e.kind == Kind::overlay)
    {
        EXPECT_EQ(picture.getWidth(), e.designWidth);
        EXPECT_EQ(picture.getHeight(), e.designHeight);
        if (e.kind == Kind::background)
        {
            // Opaque everywhere: the window shows nothing through it.
            EXPECT_EQ(opaquePixels(picture), picture.getWidth() * picture.getHeight());
        }
        else
        {
            // An overlay of light and shade: it draws something, but nowhere does it hide
            // the panel under it.
            ASSERT_TRUE(picture.hasAlphaChannel());
            int solid = 0, drawn = 0;
            for (int y = 0; y < picture.getHeight(); y += 3)
                for (int x = 0; x < picture.getWidth(); x += 3)
                {
                    const auto alpha = picture.getPixelAt(x, y).getAlpha();
                    solid += alpha >= 200 ? 1 : 0;
                    drawn += alpha > 0 ? 1 : 0;
                }
            const int samples = ((picture.getWidth() + 2) / 3) * ((picture.getHeight() + 2) / 3);
            EXPECT_LT(solid, samples / 100);
            EXPECT_GT(drawn, samples / 100);
        }
        return;
    }

    EXPECT_EQ(picture.getWidth() % e.frames, 0) << "the loader's integer division would drop pixels";
    const int frameWidth = picture.getWidth() / e.frames;
    expectFrameFits(frameWidth, picture.getHeight(), e);
    EXPECT_GT(opaquePixels(frameOf(picture, 0, frameWidth)), 0) << "frame 0 is blank";

    // Two-frame buttons and lights: frame 1 (on) must look different from frame 0 (off).
    if (e.frames == 2)
    {
        EXPECT_FALSE(samePixels(frameOf(picture, 0, frameWidth), frameOf(picture, 1, frameWidth)));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPicture, ArtworkPicture, ::testing::ValuesIn(expectedPictures),
                         [](const ::testing::TestParamInfo<Expected>& param)
                         {
                             return juce::File::createLegalFileName(param.param.name)
                                 .replaceCharacter('.', '_')
                                 .replaceCharacter('-', '_')
                                 .toStdString();
                         });

TEST(ArtworkProgram, WritesOnlyThePicturesTheEditorLoads)
{
    const auto folder = generatorOutput();
    ASSERT_TRUE(folder.isDirectory());

    juce::StringArray expected;
    for (const auto& e : expectedPictures)
    {
        if (e.kind == Kind::quarters)
            for (int q = 1; q <= 4; ++q)
                expected.add(juce::String(e.name) + "_q" + juce::String(q) + ".png");
        else
            expected.add(e.name);
    }
    juce::StringArray written;
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*.png"))
        written.add(file.getFileName());
    expected.sort(false);
    written.sort(false);
    EXPECT_EQ(written, expected);
}

TEST(ArtworkProgram, FailsWhenItCannotWrite)
{
    // A build must stop on a missing picture rather than ship an editor without it.
    const juce::TemporaryFile blocker;
    ASSERT_TRUE(blocker.getFile().replaceWithText("not a folder"));
    juce::ChildProcess generator;
    ASSERT_TRUE(generator.start(
        juce::StringArray{TINDRA_ARTWORK_EXE, blocker.getFile().getChildFile("pictures").getFullPathName()}));
    ASSERT_TRUE(generator.waitForProcessToFinish(240000));
    EXPECT_NE(generator.getExitCode(), 0u);
}
} // namespace

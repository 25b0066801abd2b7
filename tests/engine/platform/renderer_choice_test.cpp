// The choice of what draws a window, from what the machine shows of its graphics.
#include "engine/platform/renderer_choice.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks how the choice between the card and the processor follows from what the machine shows and
// from what the command line asks for. Card() gives a probe in which all speaks for the card; the
// cases of the first test copy it and change at most one field, so a wrong answer points at that
// field. The second test takes the explicit requests, which win over the probe, and the parsing of
// their names.
GraphicsProbe Card() {
    GraphicsProbe p;
    p.videoDriver = "x11";
    p.renderNode = true;
    p.directRendering = true;
    return p;
}

TEST(RendererChoiceTest, AutoTakesTheCardOnlyWhenThereIsPlainlyOne) {
    struct Case {
        const char* name;
        GraphicsProbe probe;
        bool gpu;
        // Only a piece of the reason: it is searched for in why, so the rest of the wording may
        // change.
        const char* whyHas;
    };
    GraphicsProbe noNode = Card(), virtualServer = Card(), forced = Card(), dummy = Card(), wayland = Card();
    noNode.renderNode = false;
    virtualServer.directRendering = false;
    forced.softwareForcedBy = "LIBGL_ALWAYS_SOFTWARE=1";
    dummy.videoDriver = "dummy";
    wayland.videoDriver = "wayland";
    const Case cases[] = {
        {"a card on X11", Card(), true, "render node"},
        {"a card on Wayland", wayland, true, "render node"},
        {"no render node", noNode, false, "/dev/dri"},
        {"an X server without DRI", virtualServer, false, "DRI3"},
        {"software GL forced", forced, false, "LIBGL_ALWAYS_SOFTWARE=1"},
        {"the dummy video driver", dummy, false, "dummy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RendererChoice choice = ChooseRenderer(RendererRequest::Auto, c.probe);
        EXPECT_EQ(choice.gpu, c.gpu);
        EXPECT_NE(choice.why.find(c.whyHas), std::string::npos) << choice.why;
    }
}

TEST(RendererChoiceTest, TheCommandLineOverridesWhatTheMachineShows) {
    GraphicsProbe none;
    // The dummy driver alone makes Auto refuse the card, so a yes below can only come from the
    // request.
    none.videoDriver = "dummy";
    EXPECT_TRUE(ChooseRenderer(RendererRequest::Gpu, none).gpu);
    EXPECT_FALSE(ChooseRenderer(RendererRequest::Software, Card()).gpu);
    EXPECT_EQ(ChooseRenderer(RendererRequest::Software, Card()).why, "--renderer software");
    EXPECT_EQ(ParseRendererRequest("auto"), RendererRequest::Auto);
    EXPECT_EQ(ParseRendererRequest("gpu"), RendererRequest::Gpu);
    EXPECT_EQ(ParseRendererRequest("software"), RendererRequest::Software);
    EXPECT_FALSE(ParseRendererRequest("GL"));
    EXPECT_FALSE(ParseRendererRequest(""));
}

}  // namespace

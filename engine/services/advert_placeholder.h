// In demo mode (--ads demo) the offline adverts show where real ones would be: a labelled strip
// for each banner and, for a short while after one is shown, a labelled full-screen panel for an
// interstitial. Drawn over the world and the interface; outside demo mode nothing is drawn.
#pragma once

namespace engine {

class RenderSystem;

// Adds the drawer to the render system; it draws for whichever advertising service is in place.
void InstallAdvertPlaceholder(RenderSystem& render);

}  // namespace engine

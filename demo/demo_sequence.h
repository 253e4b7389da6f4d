// The demo's fixed order of captions and scenes.
#pragma once

// Every caption and scene, the busiest ones hidden while they are drawn
// (screen off, draw, screen on), the others drawn in view.
void DrawDemoScenes();

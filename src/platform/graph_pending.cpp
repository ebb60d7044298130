// Operations not built yet. Each moves out of this file when it is built.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "platform/graph.h"
#include <cstdlib>

namespace gfx {

void DetectGraph(int& driver, int& mode) {}
int RegisterBGIdriver() { return {}; }
void InitGraph(int& driver, int& mode, std::string_view driverPath) {}
int GraphResult() { return {}; }
std::string GraphErrorMsg(int code) { return {}; }
void RestoreCrtMode() {}
void SetGraphMode(int mode) {}
void CloseGraph() {}
bool GraphicsActive() { return {}; }
void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {}
void ClearViewPort() {}
int GetMaxX() { return {}; }
int GetMaxY() { return {}; }
void SetColor(int color) {}
int GetColor() { return {}; }
void SetLineStyle(int style, std::uint16_t pattern, int thickness) {}
void SetFillStyle(int pattern, int color) {}
void SetTextStyle(int font, int direction, int size) {}
void PutPixel(int x, int y, int color) {}
int GetPixel(int x, int y) { return {}; }
void Line(int x1, int y1, int x2, int y2) {}
void Rectangle(int x1, int y1, int x2, int y2) {}
void Circle(int x, int y, std::uint16_t radius) {}
void Ellipse(int x, int y, std::uint16_t startAngle, std::uint16_t endAngle, std::uint16_t xRadius, std::uint16_t yRadius) {}
void DrawPoly(int numPoints, const PointType* points) {}
void Bar(int x1, int y1, int x2, int y2) {}
void FloodFill(int x, int y, int border) {}
void OutTextXY(int x, int y, std::string_view text) {}
std::uint32_t ImageSize(int x1, int y1, int x2, int y2) { return {}; }
void GetImage(int x1, int y1, int x2, int y2, std::vector<std::uint8_t>& image) {}
void PutImage(int x, int y, const std::vector<std::uint8_t>& image, int op) {}

}  // namespace gfx

// Placeholder until implemented.
#include "CDoZuvoze.h"
#include <QPainter>
#include <QPixmap>

int C_SLD::DrawSLD(QPixmap&, int, int, int, int, int) { return 0; }
int CDoZuvoze::DrawSlideToQPixmap(QPixmap&, int, int, int, int, SlideStruct*) { return 0; }
void DrawVec(QPainter*, QColor, int, int, int, int) {}
int PolygonFill(QPainter*, QColor, QPolygon) { return 1; }
void DrawVec(void*, unsigned int, int, int, int, int) {}
int PolygonFill(void*, unsigned int, std::vector<tagPOINT>) { return 1; }

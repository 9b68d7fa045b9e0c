// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the start-up measurement: the least a Qt Widgets program does to show a window,
// a top-level widget that draws one line of text.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class TextWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawText(rect(), Qt::AlignCenter, "Карточная игра Крамеля");
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TextWindow window;
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}

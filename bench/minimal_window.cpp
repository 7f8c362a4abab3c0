// The yardstick for start-up: the least a Qt month-calendar window can be.
#include <QApplication>
#include <QCalendarWidget>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.setCentralWidget(new QCalendarWidget);
    window.resize(261, 319);
    window.show();
    return app.exec();
}

// Contrast of text on the design's fixed colours.
#include "widgets/design_colours.h"

#include <QTest>
#include <QWidget>

using namespace calend;

namespace {

// Checks the contrast arithmetic, the choice of a readable text colour and their effect on a real
// widget's palette. The first two tests call contrastRatio and readableOn directly with rows of
// colours. The last one gives a widget the light text of a dark theme, applies the design's
// background, and measures the resulting palette with contrastRatio. This grey is the background
// in most of the cases.
const QColor kDesignGrey(212, 208, 201);

} // namespace

class TestDesignColours : public QObject
{
    Q_OBJECT

private slots:
    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<double>("ratio");
        // The largest ratio there is: with luminance 1 for white and 0 for black, (1 + 0.05) / (0
        // + 0.05) = 21.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << kDesignGrey << kDesignGrey << 1.0;
        QTest::newRow("white on the design's grey") << QColor(Qt::white) << kDesignGrey << 1.54;
        QTest::newRow("order does not matter") << kDesignGrey << QColor(Qt::white) << 1.54;
    }
    void contrastRatio()
    {
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(double, ratio);
        // The expected ratios are rounded to two places, hence the tolerance; on failure the
        // computed ratio is printed.
        QVERIFY2(std::abs(calend::contrastRatio(first, second) - ratio) < 0.01,
                 qPrintable(QString::number(calend::contrastRatio(first, second))));
    }

    // background, preferred -> what text gets
    void readableOn_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("preferred");
        QTest::addColumn<QColor>("text");
        QTest::newRow("a light theme's text stays") << kDesignGrey << QColor(0, 0, 0) << QColor(0, 0, 0);
        // About 7.2 to 1 against the grey, so the preferred colour is kept as it is and not forced
        // to black.
        QTest::newRow("a dark grey that reads stays")
            << kDesignGrey << QColor(60, 60, 60) << QColor(60, 60, 60);
        QTest::newRow("a dark theme's white becomes black")
            << kDesignGrey << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("white on a light tooltip becomes black")
            << QColor(255, 255, 220) << QColor(250, 250, 250) << QColor(Qt::black);
        // The two greys reach only about 1.6 to 1. White gives about 14.7 on this background and
        // black about 1.4, so the replacement has to depend on the background.
        QTest::newRow("dark on a dark tooltip becomes white")
            << QColor(40, 40, 40) << QColor(70, 70, 70) << QColor(Qt::white);
    }
    void readableOn()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, preferred);
        QFETCH(QColor, text);
        QCOMPARE(calend::readableOn(background, preferred), text);
    }

    // Every colour group of a widget on the design's grey gets readable window
    // text, and the menu bar readable button text, whatever the theme gave.
    void designBackgroundGetsReadableText()
    {
        QWidget widget;
        QPalette dark = widget.palette();
        // Setting a role without naming a group changes it in the active, inactive and disabled
        // groups alike, so each group starts with light text on what will be a light grey.
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
            dark.setColor(role, QColor(230, 230, 230));
        widget.setPalette(dark);
        useDesignBackground(widget, kDesignGrey);
        // This call is given no colour, so it comes after the widget has received its grey.
        useReadableButtonText(widget);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(widget.palette().color(group, QPalette::Window), kDesignGrey);
            for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
                QVERIFY(calend::contrastRatio(widget.palette().color(group, role), kDesignGrey) >= 3.0);
        }
        // Active window text must also meet the named threshold, beyond the 3.0 asked of every
        // group above.
        QVERIFY(calend::contrastRatio(widget.palette().color(QPalette::Active, QPalette::WindowText),
                                      kDesignGrey) >= kReadableContrast);
    }
};

QTEST_MAIN(TestDesignColours)
#include "test_design_colours.moc"

// Draws the pictures of the shell and the common controls into PNG files.
// Not part of the program: run by hand (target gui_qml_draw_images) when a picture changes;
// the PNG files it writes are the ones compiled into the resources.
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Every picture goes through Save, which hands a painter on a transparent canvas to a callback and
// writes the result as a PNG into g_folder. main sets g_folder first, then runs through the
// pictures, mostly in groups that share a set of state colours. Some helpers only paint into the
// painter they are given, such as Question, Cross or Reports; others, such as Checkbox, StatusIcon
// or BackArrow, take a file name and call Save themselves. Coordinates are pixels of the target
// canvas, so a picture with literal coordinates has to be redrawn when its size changes. The
// painting helpers leave their pen and brush set, and later steps of a picture sometimes rely on
// that.
const QColor kGreen("#009A82");
const QColor kDarkGreen("#006D5C");
const QColor kDeepGreen("#005448");

// Target folder without a trailing slash. main fills it before the first Save; left empty, the
// paths would start at the file system root.
QString g_folder;

// Runs draw at once, before returning, which is why the callers' lambdas may capture loop
// variables and parameters by reference. A failed write is reported on stderr and the remaining
// pictures are still drawn.
void Save(const QString& name, int w, int h, const std::function<void(QPainter&)>& draw) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this fill whatever the callback leaves
    // unpainted would be garbage instead of transparent.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        draw(p);
    }
    const QString path = g_folder + "/" + name + ".png";
    if (!image.save(path, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Round caps reach half the pen width beyond the end points, so shapes drawn with this pen need at
// least that much margin to the canvas edge.
QPen Stroke(const QColor& c, double width) {
    QPen pen(c, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Shield outline in a box of the given size.
QPainterPath Shield(const QRectF& r) {
    // Runs clockwise from the top centre: right shoulder, bottom tip, left shoulder and back. The
    // left curves mirror the right ones, so a change to one side needs the same change on the
    // other. All control points lie inside the box, which keeps the curve inside too; only a
    // stroke adds half its width outside.
    QPainterPath path;
    const double cx = r.center().x();
    path.moveTo(cx, r.top());
    path.cubicTo(r.left() + r.width() * 0.7, r.top() + r.height() * 0.1, r.right(), r.top() + r.height() * 0.12,
                 r.right(), r.top() + r.height() * 0.18);
    path.cubicTo(r.right(), r.top() + r.height() * 0.65, cx + r.width() * 0.2, r.bottom() - r.height() * 0.1, cx,
                 r.bottom());
    path.cubicTo(cx - r.width() * 0.2, r.bottom() - r.height() * 0.1, r.left(), r.top() + r.height() * 0.65, r.left(),
                 r.top() + r.height() * 0.18);
    path.cubicTo(r.left(), r.top() + r.height() * 0.12, r.left() + r.width() * 0.3, r.top() + r.height() * 0.1, cx,
                 r.top());
    path.closeSubpath();
    return path;
}

// Everything is a fraction of size, so one routine serves several square icons. At 64 the white
// ring has radius 12.8 and a stroke of 7.04; at 16 they are 3.2 and 1.76.
void ProductMark(QPainter& p, int size) {
    const double s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPath(Shield(QRectF(s * 0.06, s * 0.03, s * 0.88, s * 0.94)));
    p.setBrush(Qt::NoBrush);
    p.setPen(Stroke(Qt::white, s * 0.11));
    p.drawEllipse(QPointF(s * 0.5, s * 0.46), s * 0.2, s * 0.2);
}

// Laid out for a 16 by 16 canvas. The ring reaches 6.5 + 0.65 = 7.15 from the centre, which leaves
// 0.85 free on each side.
void Question(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    QPainterPath q;
    q.moveTo(5.8, 6.3);
    q.cubicTo(5.8, 4.6, 7.0, 4.0, 8.0, 4.0);
    q.cubicTo(9.3, 4.0, 10.3, 4.9, 10.3, 6.1);
    // The hook ends at 9.6 and its cap at 10.25, while the dot below starts at 11.8 - 0.95 =
    // 10.85. A wider pen would close that gap of 0.6.
    q.cubicTo(10.3, 7.6, 8.0, 7.8, 8.0, 9.6);
    p.drawPath(q);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(8, 11.8), 0.95, 0.95);
}

// r bounds the end points, not the ink: a box from 1.5 to 10.5 with width 1.5 paints from 0.75 to
// 11.25.
void Cross(QPainter& p, const QColor& c, const QRectF& r, double width) {
    p.setPen(Stroke(c, width));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// Points downwards and fills a canvas of w by h. The points are set in by half the stroke so the
// round ends are not cut: for 10, 6 and 1.5 they are (0.75, 0.75), (5, 5.25) and (9.25, 0.75), and
// the ink ends exactly at 6.
void Chevron(QPainter& p, const QColor& c, double w, double h, double width) {
    p.setPen(Stroke(c, width));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(width / 2, width / 2);
    path.lineTo(w / 2, h - width / 2);
    path.lineTo(w - width / 2, width / 2);
    p.drawPath(path);
}

// Paints an opaque background with the gradient running from the top left corner to the bottom
// right one. Rings and glow share the centre (367.5, 148), which is the middle of the width but
// above the middle of the height.
void StatusBanner(const QString& name, const QColor& light, const QColor& dark) {
    Save(name, 735, 360, [&](QPainter& p) {
        QLinearGradient g(0, 0, 735, 360);
        g.setColorAt(0, light);
        g.setColorAt(1, dark);
        p.fillRect(QRect(0, 0, 735, 360), g);
        // Soft rings behind the status icon.
        p.setBrush(Qt::NoBrush);
        // Radii are 70, 116, 162 and 208 with alpha 26, 21, 16 and 11, so the rings fade outwards.
        // The two largest are cut off by the top edge. A seventh ring would take alpha to -4,
        // which is not a valid colour.
        for (int i = 0; i < 4; ++i) {
            QColor ring(255, 255, 255, 26 - i * 5);
            p.setPen(QPen(ring, 2));
            p.drawEllipse(QPointF(367.5, 148), 70.0 + i * 46, 70.0 + i * 46);
        }
        // The gradient reaches alpha 0 at the same radius as the ellipse below, so the glow has no
        // visible rim.
        QRadialGradient glow(QPointF(367.5, 148), 220);
        glow.setColorAt(0, QColor(255, 255, 255, 40));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(367.5, 148), 220, 220);
    });
}

// Draws the halo and ring shared by the status icons, then calls mark on top. mark starts with a
// white pen of width 3 and no brush; it changes only what it needs.
void StatusIcon(const QString& name, const std::function<void(QPainter&)>& mark) {
    Save(name, 64, 64, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawEllipse(QPointF(32, 32), 31, 31);
        p.setPen(Stroke(Qt::white, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(32, 32), 27, 27);
        mark(p);
    });
}

void Reports(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
    p.drawLine(QPointF(5, 5), QPointF(11, 5));
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
    p.drawLine(QPointF(5, 11), QPointF(9, 11));
}

// The lid ends at 2.5 + 3.5 = 6, exactly where the box begins, so both share one line.
void Storage(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 3.5), 1, 1);
    p.drawRect(QRectF(2.5, 6, 11, 7.5));
    p.drawLine(QPointF(6, 8.8), QPointF(10, 8.8));
}

void Settings(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 1.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath gear;
    const int teeth = 8;
    // Sixteen points, 22.5 degrees apart, alternate between radius 6.6 and 5.0, which gives eight
    // tips. Point 0 is a tip at (14.6, 8) and point 15 lies on the inner radius, so closing the
    // path continues the pattern.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a = M_PI * i / teeth;
        const double r = (i % 2 == 0) ? 6.6 : 5.0;
        const QPointF pt(8 + r * std::cos(a), 8 + r * std::sin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    p.drawPath(gear);
    p.drawEllipse(QPointF(8, 8), 2, 2);
}

void Support(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 6.3, 6.3);
    p.drawEllipse(QPointF(8, 8), 2.6, 2.6);
    // The spokes run from the inner circle to the outer one: (3.6, 3.6) is about 6.2 from the
    // centre and (6.2, 6.2) about 2.5.
    p.drawLine(QPointF(3.6, 3.6), QPointF(6.2, 6.2));
    p.drawLine(QPointF(12.4, 3.6), QPointF(9.8, 6.2));
    p.drawLine(QPointF(3.6, 12.4), QPointF(6.2, 9.8));
    p.drawLine(QPointF(12.4, 12.4), QPointF(9.8, 9.8));
}

// The canvas is one pixel taller than wide; the outline covers 0.5 to 14.5 of the 15 rows and so
// sits in the middle. The tick is always white, so a checked box needs a fill it stands out from.
void Checkbox(const QString& name, const QColor& border, const QColor& fill, bool checked) {
    Save(name, 14, 15, [&](QPainter& p) {
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(0.5, 1.0, 13, 13), 1.5, 1.5);
        if (checked) {
            p.setPen(Stroke(Qt::white, 1.8));
            QPainterPath tick;
            tick.moveTo(3.3, 7.6);
            tick.lineTo(5.9, 10.2);
            tick.lineTo(10.7, 4.9);
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
    });
}

// An invalid colour, as made by QColor(), means no dot. The outline reaches 6.5 + 0.5 = 7 from the
// centre and just touches the canvas edges.
void Radio(const QString& name, const QColor& border, const QColor& dot) {
    Save(name, 14, 14, [&](QPainter& p) {
        p.setPen(QPen(border, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(7, 7), 6.5, 6.5);
        if (dot.isValid()) {
            p.setPen(Qt::NoPen);
            p.setBrush(dot);
            p.drawEllipse(QPointF(7, 7), 3.5, 3.5);
        }
    });
}

// The stepping arrows of the notification pop-up: a chevron pointing left or right.
void PopupArrow(const QString& name, const QColor& c, bool right) {
    Save(name, 16, 16, [&](QPainter& p) {
        p.setPen(Stroke(c, 1.8));
        p.setBrush(Qt::NoBrush);
        QPainterPath head;
        // The left arrow mirrors the right one about x = 8: 6 becomes 10 and 11 becomes 5.
        head.moveTo(right ? 6 : 10, 3);
        head.lineTo(right ? 11 : 5, 8);
        head.lineTo(right ? 6 : 10, 13);
        p.drawPath(head);
    });
}

void BackArrow(const QString& name, const QColor& c) {
    Save(name, 16, 16, [&](QPainter& p) {
        p.setPen(Stroke(c, 1.8));
        p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
        QPainterPath head;
        // The head's tip is the left end of the shaft at (2.5, 8); move both together.
        head.moveTo(7.5, 3);
        head.lineTo(2.5, 8);
        head.lineTo(7.5, 13);
        p.setBrush(Qt::NoBrush);
        p.drawPath(head);
    });
}

}  // namespace

int main(int argc, char** argv) {
    // Painting shapes into a QImage needs no window system, so a core application is enough.
    // Drawing text would need a QGuiApplication.
    QCoreApplication app(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // Creates missing parent folders as well and has to come before the first Save, which does not
    // create any.
    QDir().mkpath(g_folder);

    Save("icon-o", 64, 64, [](QPainter& p) { ProductMark(p, 64); });
    Save("nuo-icon", 16, 16, [](QPainter& p) { ProductMark(p, 16); });

    // Colours and suffixes are matched by index. The light set brightens on hover and darkens when
    // pressed, while the dark set gets darker at each step.
    const QColor lightStates[] = {QColor("#CCCCCC"), QColor("#FFFFFF"), QColor("#999999")};
    const QColor darkStates[] = {QColor("#666666"), QColor("#333333"), QColor("#000000")};
    const char* suffixes[] = {"normal", "hover", "pressed"};
    for (int i = 0; i < 3; ++i) {
        // Made a QString here because the names below are joined with +, which does not work on
        // two plain character pointers.
        const QString s = suffixes[i];
        const QColor light = lightStates[i];
        const QColor dark = darkStates[i];
        Save("icon-help-" + s, 16, 16, [&](QPainter& p) { Question(p, light); });
        Save("icon-help-black-" + s, 16, 16, [&](QPainter& p) { Question(p, dark); });
        Save("icon-minimize-" + s, 12, 12, [&](QPainter& p) {
            p.setPen(Stroke(light, 1.5));
            p.drawLine(QPointF(1.5, 9), QPointF(10.5, 9));
        });
        Save("icon-close-" + s, 12, 12, [&](QPainter& p) { Cross(p, light, QRectF(1.5, 1.5, 9, 9), 1.5); });
        Save("icon-close-black-" + s, 12, 12, [&](QPainter& p) { Cross(p, dark, QRectF(1.5, 1.5, 9, 9), 1.5); });
        BackArrow("back-dark-" + s, light);
    }

    // Uses the suffixes from above, so the order has to stay normal, hover, pressed.
    const QColor buttonStates[] = {kDarkGreen, kGreen, kDeepGreen};
    for (int i = 0; i < 3; ++i) {
        const QString s = suffixes[i];
        const QColor c = buttonStates[i];
        Save("reports-" + s, 16, 16, [&](QPainter& p) { Reports(p, c); });
        Save("storage-" + s, 16, 16, [&](QPainter& p) { Storage(p, c); });
        Save("settings-" + s, 16, 16, [&](QPainter& p) { Settings(p, c); });
        Save("support-" + s, 16, 16, [&](QPainter& p) { Support(p, c); });
    }
    Save("path", 10, 6, [](QPainter& p) { Chevron(p, QColor("#979797"), 10, 6, 1.5); });
    Save("path-hover", 10, 6, [](QPainter& p) { Chevron(p, kGreen, 10, 6, 1.5); });
    Save("path-pressed", 10, 6, [](QPainter& p) { Chevron(p, kDeepGreen, 10, 6, 1.5); });
    Save("comboboxIndicator", 9, 5, [](QPainter& p) { Chevron(p, kDarkGreen, 9, 5, 1.4); });
    Save("remove-rest", 10, 10, [](QPainter& p) { Cross(p, QColor("#979797"), QRectF(1.5, 1.5, 7, 7), 1.4); });
    Save("delete-icon", 10, 10, [](QPainter& p) { Cross(p, QColor("#D74747"), QRectF(1.5, 1.5, 7, 7), 1.6); });

    StatusBanner("infotab", QColor("#00B294"), QColor("#005448"));
    StatusBanner("infotab-warning", QColor("#F7B84B"), QColor("#C7700E"));
    StatusBanner("infotab-critical", QColor("#E8605F"), QColor("#9E2524"));
    // Sets only the pen: the empty brush left by StatusIcon keeps drawPath from filling the open
    // tick as a triangle.
    StatusIcon("status-ok", [](QPainter& p) {
        p.setPen(Stroke(Qt::white, 4));
        QPainterPath tick;
        tick.moveTo(20, 33);
        tick.lineTo(28.5, 41.5);
        tick.lineTo(44, 24);
        p.drawPath(tick);
    });
    StatusIcon("status-warning", [](QPainter& p) {
        p.setPen(Stroke(Qt::white, 4.5));
        // The bar's round end reaches 36 + 2.25 = 38.25 and the dot starts at 42, which keeps them
        // apart.
        p.drawLine(QPointF(32, 18), QPointF(32, 36));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(32, 45), 3, 3);
    });
    StatusIcon("status-critical", [](QPainter& p) { Cross(p, Qt::white, QRectF(22, 22, 20, 20), 4.5); });
    // The protection centre without issues: the tick in green on the white page.
    Save("status-ok-green", 96, 96, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        // The same colour as kGreen with alpha 28, written out in numbers, so a change to kGreen
        // has to be repeated here.
        p.setBrush(QColor(0, 154, 130, 28));
        p.drawEllipse(QPointF(48, 48), 47, 47);
        p.setPen(Stroke(kGreen, 4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(48, 48), 40, 40);
        p.setPen(Stroke(kGreen, 6));
        QPainterPath tick;
        tick.moveTo(30, 50);
        tick.lineTo(43, 62);
        tick.lineTo(67, 36);
        p.drawPath(tick);
    });

    Save("protection-rest", 24, 24, [](QPainter& p) {
        p.setPen(Stroke(kGreen, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Shield(QRectF(3.5, 2, 17, 20)));
        QPainterPath tick;
        tick.moveTo(8.2, 11.8);
        tick.lineTo(11, 14.6);
        tick.lineTo(16, 9);
        p.drawPath(tick);
    });
    Save("update-rest", 24, 24, [](QPainter& p) {
        p.setPen(Stroke(kGreen, 1.6));
        p.setBrush(Qt::NoBrush);
        const QRectF ring(4, 4, 16, 16);
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. The arcs
        // cover 30 to 180 and 210 to 360 degrees, leaving two gaps of 30 degrees for the arrow
        // heads.
        p.drawArc(ring, 30 * 16, 150 * 16);
        p.drawArc(ring, 210 * 16, 150 * 16);
        QPainterPath a;
        // The corner at (19.2, 8.2) sits on the start of the first arc, about (18.9, 8). The
        // second head is this one turned by 180 degrees, each coordinate being 24 minus its
        // counterpart.
        a.moveTo(19.5, 3.8);
        a.lineTo(19.2, 8.2);
        a.lineTo(14.9, 7.6);
        p.drawPath(a);
        QPainterPath b;
        b.moveTo(4.5, 20.2);
        b.lineTo(4.8, 15.8);
        b.lineTo(9.1, 16.4);
        p.drawPath(b);
    });

    Checkbox("checkbox-empty", QColor("#979797"), Qt::white, false);
    Checkbox("checkbox-checked", kGreen, kGreen, true);
    Checkbox("checkbox-disabled", QColor("#CCCCCC"), QColor("#F2F2F2"), false);
    Radio("radio-empty", QColor("#979797"), QColor());
    Radio("radio-empty-disabled", QColor("#CCCCCC"), QColor());
    Radio("radio-checked", kGreen, kGreen);
    Radio("radio-checked-disabled", QColor("#CCCCCC"), QColor("#CCCCCC"));

    // The notification pop-up: the product mark at its size there and the stepping arrows.
    Save("nuo-icon-popup", 46, 52, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        // Placed by hand because ProductMark only handles square canvases. The ring's x is half
        // the canvas width, as the shield's is.
        p.drawPath(Shield(QRectF(2, 1, 42, 50)));
        p.setBrush(Qt::NoBrush);
        p.setPen(Stroke(Qt::white, 5));
        p.drawEllipse(QPointF(23, 24), 9.5, 9.5);
    });
    // The reports page: the search box's magnifier and the danger levels of the event table
    // (critical, high, medium, low, informational, error), each a filled disc with its mark.
    Save("icon-search", 12, 13, [](QPainter& p) {
        p.setPen(Stroke(QColor("#979797"), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(5, 5), 3.8, 3.8);
        p.drawLine(QPointF(7.8, 8), QPointF(11, 11.8));
    });
    const struct {
        const char* name;
        QColor colour;
        char mark;  // '!' exclamation, 'i' information, 'x' cross
    } dangers[] = {
        {"icon-reports-critical", QColor("#D84342"), '!'}, {"icon-reports-high", QColor("#E8702A"), '!'},
        {"icon-reports-medium", QColor("#F5A623"), '!'},   {"icon-reports-low", QColor("#7BB342"), 'i'},
        {"icon-reports-info", QColor("#4A90D9"), 'i'},     {"icon-reports-error", QColor("#8E2B2A"), 'x'},
    };
    for (const auto& danger : dangers) {
        Save(danger.name, 12, 12, [&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(danger.colour);
            p.drawEllipse(QPointF(6, 6), 5.6, 5.6);
            // The return ends only this picture's callback; the loop goes on with the next entry.
            // Any mark other than 'x' and '!' is drawn as 'i'.
            if (danger.mark == 'x') {
                Cross(p, Qt::white, QRectF(3.8, 3.8, 4.4, 4.4), 1.4);
                return;
            }
            p.setPen(Stroke(Qt::white, 1.6));
            const bool exclamation = danger.mark == '!';
            // The 'i' is the exclamation mark turned upside down about y = 6: the bar from 3 to
            // 6.6 becomes 5.4 to 9, and the dot moves from 8.8 to 3.2.
            p.drawLine(QPointF(6, exclamation ? 3 : 5.4), QPointF(6, exclamation ? 6.6 : 9));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(6, exclamation ? 8.8 : 3.2), 0.95, 0.95);
        });
    }
    const QColor arrowStates[] = {QColor("#333333"), kGreen, kDeepGreen, QColor("#CCCCCC")};
    const char* arrowSuffixes[] = {"normal", "hover", "pressed", "disabled"};
    // Both arrays need an entry for each of the four states, since the index picks colour and
    // suffix together.
    for (int i = 0; i < 4; ++i) {
        PopupArrow(QString("icon-arrow-left-") + arrowSuffixes[i], arrowStates[i], false);
        PopupArrow(QString("icon-arrow-right-") + arrowSuffixes[i], arrowStates[i], true);
    }

    // The settings and support pages: the product mark in black beside the support facts, the
    // cloud network's mark in the statement dialog and the marker of its benefits.
    Save("nuo-icon-black", 56, 64, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#333333"));
        p.drawPath(Shield(QRectF(3, 2, 50, 60)));
        p.setBrush(Qt::NoBrush);
        p.setPen(Stroke(Qt::white, 6));
        p.drawEllipse(QPointF(28, 29), 11, 11);
    });
    Save("tav-black-icon", 105, 105, [](QPainter& p) {
        // A globe of nodes joined to the centre: the reputation network.
        const QPointF centre(52.5, 52.5);
        p.setPen(Stroke(QColor("#333333"), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, 46, 46);
        p.setPen(Stroke(QColor("#333333"), 2));
        // Listed clockwise from the top, because the loop below joins neighbours; the modulo links
        // the last node back to the first. The 5 in that loop has to match the number of nodes.
        const QPointF nodes[] = {{52.5, 16}, {84, 38}, {76, 78}, {29, 78}, {21, 38}};
        for (const QPointF& node : nodes) p.drawLine(centre, node);
        for (int i = 0; i < 5; ++i) p.drawLine(nodes[i], nodes[(i + 1) % 5]);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        // The discs come after the lines so that they cover the line ends.
        for (const QPointF& node : nodes) p.drawEllipse(node, 6, 6);
        p.setBrush(QColor("#333333"));
        p.drawEllipse(centre, 9, 9);
    });
    Save("marker-for-tav", 12, 12, [](QPainter& p) {
        // No brush is set because a new painter starts without one, so the tick stays unfilled.
        p.setPen(Stroke(kGreen, 1.8));
        QPainterPath tick;
        tick.moveTo(2, 6.5);
        tick.lineTo(5, 9.5);
        tick.lineTo(10.5, 3);
        p.drawPath(tick);
    });
    return 0;
}

#pragma once

#include <QFont>
#include <QWidget>

namespace talverk::app {

QFont ArialFont(double points);
void MakeRed(QWidget& widget);
// The background of a box the user cannot type into: the window's colour.
void MakeGrey(QWidget& widget);

}  // namespace talverk::app

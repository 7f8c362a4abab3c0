// The codec lives with the documents, below the widgets; the widgets reach it here too.
#pragma once

#include "documents/cp1252.h"

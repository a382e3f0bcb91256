#include "pages/model/GUIbtnlock.h"

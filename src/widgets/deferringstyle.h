#pragma once

// Makes the application's style lighter to start, drawing exactly what it drew: the standard icons
// that nothing shows at start (the dialog buttons', and the menu bar's extension button's, shown
// only when the menus do not fit) are looked up and decoded when first drawn, and the style's own
// images are read as the PNG files they are (the toolkit would load every image plugin to ask
// whether it reads them). Windows call it before they build their forms; while the application
// keeps that style, later calls do nothing.
void useDeferringStyle();

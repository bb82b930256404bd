// The preview of the Cover Sheet page: the back sheet with a sample printed
// page, the cover page with its folded corner, the miniature and the inserted
// image, all drawn off screen and copied in one step; and dragging the image.
#pragma once
#include <windows.h>

// WM_PAINT of the page.
void PaintCoverPreview(HWND page);
// Paints the preview of the page's settings into `surface` at the preview
// area (in the page's client coordinates).
void DrawCoverPreview(HWND page, HDC surface);
// Invalidates the control's rectangle on its parent and repaints at once.
void RepaintControlArea(HWND page, int controlId);

// Mouse handlers of the page; `keys` are the message's key-state flags.
void BeginImageDrag(HWND page);
void TrackImageDrag(HWND page, WPARAM keys);
// The button went up, the capture was lost or the page was left: the drag
// ends and the cursor is the arrow again.
void EndImageDrag(HWND page);

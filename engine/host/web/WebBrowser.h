#pragma once
// The functions WebHost.js gives the web host's C++ side (the browser's half of the host).
#include <cstdint>

/// The pointer phases WebHost.js sends to burrowfig_web_pointer.
enum BrowserPointerPhase {
    kBrowserPointerDown = 0,
    kBrowserPointerMove = 1,
    kBrowserPointerUp = 2,
    kBrowserPointerCancel = 3
};

extern "C" {
void burrowfig_web_init(const char* dataFolder);
void burrowfig_web_end_frame(double frameMs);
void burrowfig_web_sync_storage();
void burrowfig_web_publish(const char* key, const char* json);
/// The browser's online state (navigator.onLine): 1 online, 0 offline.
int burrowfig_web_online();

void burrowfig_canvas_begin(int r, int g, int b);
void burrowfig_canvas_end();
// Each of the count rectangles is four floats: left, top, width, height. A nonzero outside shows
// what lies outside them instead of inside.
void burrowfig_canvas_clip(const float* rects, int count, int outside);
void burrowfig_canvas_unclip();
void burrowfig_texture_load(int id, const char* path);
// Gives 0 while the picture is still being decoded.
int burrowfig_texture_height(int id);
void burrowfig_canvas_image(int id, float sx, float sy, float sw, float sh, float left, float top, float w, float h,
                            float pivotX, float pivotY, double angle, int flipX, int flipY, float r, float g, float b,
                            float a);
void burrowfig_canvas_rect(float left, float top, float w, float h, float pivotX, float pivotY, double angle, float r,
                           float g, float b, float a);
// The align value is 0 for left, 2 for right and 1 for anything else.
void burrowfig_canvas_text(const char* text, float size, float left, float top, float w, float h, int align,
                           double angle, float r, float g, float b, float a);
double burrowfig_measure_text(const char* text, float size);

void burrowfig_audio_start(double id, const char* path, float volume, float pitch, int loop, double offset,
                           double delay);
void burrowfig_audio_stop(double id);
void burrowfig_audio_set(double id, float volume, float pitch, int loop);
void burrowfig_audio_suspend(int suspended);

// WebHttp.js: the page's fetch. An answer comes back through burrowfig_http_buffer and
// burrowfig_http_finish (WebHttpClient.cpp), only from inside burrowfig_http_deliver.
void burrowfig_http_start(int id, const char* method, const char* url, const char* headers, const char* body,
                          int bodySize, double timeoutMs, double maxAnswerBytes, int keepAlive);
void burrowfig_http_deliver();

// WebDevice.js: vibration, notifications and links.
void burrowfig_device_init();
int burrowfig_vibrate_available();
int burrowfig_vibrate(double milliseconds);
int burrowfig_notification_permission();
void burrowfig_notification_ask();
int burrowfig_notification_show(const char* title, const char* body);
int burrowfig_open_url(const char* url);
}

// The page's side of the browser back end: Canvas 2D drawing, pictures the
// browser decodes, canvas text in the packed web fonts.
mergeInto(LibraryManager.library, {
  $PN: {
    canvas: null,
    ctx: null,
    probe: null,
    pictures: [null],   // decoded images by handle; each {image, state}
    rasters: [null],    // canvases of pictures rasterised at one size
    freeRasters: [],
    measure: null,
    // Work done, for the frame bench: pictures rasterised, tinted, texts drawn.
    stats: { rasters: 0, tints: 0, texts: 0, draws: 0 },
    css: function (r, g, b, a) {
      var c = function (v) { return Math.round(Math.min(1, Math.max(0, v)) * 255); };
      return 'rgba(' + c(r) + ',' + c(g) + ',' + c(b) + ',' + Math.min(1, Math.max(0, a)) + ')';
    },
    // A picture multiplied by a colour, as the desktop's colour mod does;
    // kept per colour beside the picture.
    tinted: function (source, key, r, g, b) {
      var cache = source.pnTints || (source.pnTints = new Map());
      var found = cache.get(key);
      if (found) return found;
      var w = source.width, h = source.height;
      PN.stats.tints++;
      var c = document.createElement('canvas');
      c.width = w; c.height = h;
      var x = c.getContext('2d');
      x.drawImage(source, 0, 0, w, h);
      x.globalCompositeOperation = 'multiply';
      x.fillStyle = PN.css(r, g, b, 1);
      x.fillRect(0, 0, w, h);
      x.globalCompositeOperation = 'destination-in';
      x.drawImage(source, 0, 0, w, h);
      if (cache.size >= 16) cache.delete(cache.keys().next().value);
      cache.set(key, c);
      return c;
    },
  },

  pn_open__deps: ['$PN'],
  pn_open: function () {
    PN.canvas = document.getElementById('canvas');
    PN.ctx = PN.canvas.getContext('2d', { alpha: false });
    PN.measure = document.createElement('canvas').getContext('2d');
    Module.paddlenovaStats = PN.stats;
    PN.probe = document.getElementById('safe-area');
  },
  pn_fit_canvas__deps: ['$PN'],
  pn_fit_canvas: function () {
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(window.innerWidth * dpr));
    var h = Math.max(1, Math.round(window.innerHeight * dpr));
    if (PN.canvas.width === w && PN.canvas.height === h) return 0;
    PN.canvas.width = w;
    PN.canvas.height = h;
    return 1;
  },
  pn_pixel_width__deps: ['$PN'],
  pn_pixel_width: function () { return PN.canvas ? PN.canvas.width : 0; },
  pn_pixel_height__deps: ['$PN'],
  pn_pixel_height: function () { return PN.canvas ? PN.canvas.height : 0; },
  pn_safe_area__deps: ['$PN'],
  pn_safe_area: function (out) {
    var s = PN.probe ? getComputedStyle(PN.probe) : null;
    var v = function (p) { return s ? parseFloat(s[p]) || 0 : 0; };
    HEAPF32[(out >> 2) + 0] = v('paddingTop');
    HEAPF32[(out >> 2) + 1] = v('paddingRight');
    HEAPF32[(out >> 2) + 2] = v('paddingBottom');
    HEAPF32[(out >> 2) + 3] = v('paddingLeft');
  },
  pn_begin__deps: ['$PN'],
  pn_begin: function (r, g, b, a) {
    var x = PN.ctx;
    x.setTransform(1, 0, 0, 1, 0, 0);
    x.globalAlpha = 1;
    x.imageSmoothingEnabled = true;
    x.imageSmoothingQuality = 'medium';
    x.fillStyle = PN.css(r, g, b, 1);
    x.fillRect(0, 0, PN.canvas.width, PN.canvas.height);
    PN.frameStart = performance.now();
  },
  pn_end__deps: ['$PN'],
  pn_end: function () {
    var spent = performance.now() - PN.frameStart;
    var t = Module.paddlenovaTimes || (Module.paddlenovaTimes = []);
    t.push(spent);
    if (t.length > 600) t.shift();
  },
  pn_fill__deps: ['$PN'],
  pn_fill: function (cx, cy, w, h, angle, r, g, b, a) {
    var x = PN.ctx;
    x.fillStyle = PN.css(r, g, b, a);
    if (angle === 0) {
      x.fillRect(cx - w / 2, cy - h / 2, w, h);
      return;
    }
    x.save();
    x.translate(cx, cy);
    x.rotate(angle * Math.PI / 180);
    x.fillRect(-w / 2, -h / 2, w, h);
    x.restore();
  },
  pn_picture_create__deps: ['$PN'],
  pn_picture_create: function (data, size, svg) {
    var bytes = HEAPU8.slice(data, data + size);
    var url = URL.createObjectURL(new Blob([bytes], { type: svg ? 'image/svg+xml' : 'image/png' }));
    var entry = { image: new Image(), state: 0 };
    entry.image.onload = function () { entry.state = 1; URL.revokeObjectURL(url); };
    entry.image.onerror = function () { entry.state = -1; URL.revokeObjectURL(url); };
    entry.image.src = url;
    PN.pictures.push(entry);
    return PN.pictures.length - 1;
  },
  pn_picture_state__deps: ['$PN'],
  pn_picture_state: function (handle) {
    var e = PN.pictures[handle];
    return e ? e.state : -1;
  },
  pn_raster_create__deps: ['$PN'],
  pn_raster_create: function (picture, width, height) {
    var e = PN.pictures[picture];
    if (!e || e.state !== 1) return 0;
    var c = document.createElement('canvas');
    PN.stats.rasters++;
    c.width = width;
    c.height = height;
    c.getContext('2d').drawImage(e.image, 0, 0, width, height);
    var handle = PN.freeRasters.length ? PN.freeRasters.pop() : PN.rasters.length;
    PN.rasters[handle] = c;
    return handle;
  },
  pn_raster_free__deps: ['$PN'],
  pn_raster_free: function (handle) {
    if (!PN.rasters[handle]) return;
    PN.rasters[handle] = null;
    PN.freeRasters.push(handle);
  },
  pn_draw__deps: ['$PN'],
  pn_draw: function (source, sx, sy, sw, sh, cx, cy, w, h, angle, flipX, flipY, r, g, b, a) {
    var img = source > 0 ? PN.rasters[source] : (PN.pictures[-source] || {}).image;
    if (!img) return;
    if (r < 0.999 || g < 0.999 || b < 0.999) {
      var k = function (v) { return Math.round(Math.min(1, Math.max(0, v)) * 255); };
      img = PN.tinted(img, k(r) + ',' + k(g) + ',' + k(b), r, g, b);
    }
    var x = PN.ctx;
    PN.stats.draws++;
    x.globalAlpha = Math.min(1, a);
    if (angle === 0 && !flipX && !flipY) {
      x.drawImage(img, sx, sy, sw, sh, cx - w / 2, cy - h / 2, w, h);
    } else {
      x.save();
      x.translate(cx, cy);
      if (angle !== 0) x.rotate(angle * Math.PI / 180);
      x.scale(flipX ? -1 : 1, flipY ? -1 : 1);
      x.drawImage(img, sx, sy, sw, sh, -w / 2, -h / 2, w, h);
      x.restore();
    }
    x.globalAlpha = 1;
  },
  pn_measure__deps: ['$PN'],
  pn_measure: function (text, font, out) {
    var x = PN.measure;
    x.font = UTF8ToString(font);
    var m = x.measureText(UTF8ToString(text));
    HEAPF32[(out >> 2) + 0] = m.width;
    HEAPF32[(out >> 2) + 1] = m.fontBoundingBoxAscent;
    HEAPF32[(out >> 2) + 2] = m.fontBoundingBoxDescent;
  },
  pn_text_begin__deps: ['$PN'],
  pn_text_begin: function (px, py, angle, left, top, scale) {
    var x = PN.ctx;
    x.save();
    if (angle !== 0) {
      x.translate(px, py);
      x.rotate(angle * Math.PI / 180);
      x.translate(-px, -py);
    }
    x.translate(left, top);
    if (scale !== 1) x.scale(scale, scale);
    x.textBaseline = 'alphabetic';
    x.textAlign = 'left';
    x.lineJoin = 'round';
  },
  pn_text_line__deps: ['$PN'],
  pn_text_line: function (text, font, left, baseline, r, g, b, a, outline, or, og, ob, oa) {
    var x = PN.ctx;
    PN.stats.texts++;
    var s = UTF8ToString(text);
    x.font = UTF8ToString(font);
    if (outline > 0) {
      x.strokeStyle = PN.css(or, og, ob, oa);
      x.lineWidth = outline * 2;
      x.strokeText(s, left, baseline);
    }
    if (a > 0) {
      x.fillStyle = PN.css(r, g, b, a);
      x.fillText(s, left, baseline);
    }
  },
  pn_text_end__deps: ['$PN'],
  pn_text_end: function () { PN.ctx.restore(); },
  pn_push_clip__deps: ['$PN'],
  pn_push_clip: function (x0, y0, w, h) {
    var x = PN.ctx;
    x.save();
    x.beginPath();
    x.rect(x0, y0, w, h);
    x.clip();
  },
  pn_pop_clip__deps: ['$PN'],
  pn_pop_clip: function () { PN.ctx.restore(); },
  pn_save_png__deps: ['$PN'],
  pn_save_png: function (path) {
    try {
      var url = PN.canvas.toDataURL('image/png');
      var bin = atob(url.substring(url.indexOf(',') + 1));
      var bytes = new Uint8Array(bin.length);
      for (var i = 0; i < bin.length; ++i) bytes[i] = bin.charCodeAt(i);
      FS.writeFile(UTF8ToString(path), bytes);
      return 1;
    } catch (e) {
      return 0;
    }
  },
  pn_set_fullscreen__deps: ['$PN'],
  pn_set_fullscreen: function (on) {
    try {
      if (on && !document.fullscreenElement) document.documentElement.requestFullscreen();
      if (!on && document.fullscreenElement) document.exitFullscreen();
      return 1;
    } catch (e) {
      return 0;
    }
  },
  pn_fullscreen: function () { return document.fullscreenElement ? 1 : 0; },
});

// The Web Audio back end's side in the page (linked with --js-library): one
// AudioContext, buffers made once per clip, and sources, each with its own
// gain. Browsers let a context sound only after a touch, click or key: every
// such gesture resumes it, which also brings it back after the system
// interrupted it. A page in the background is quiet, as a phone app is: the
// context waits while the page is hidden and goes on when it shows again.

var LibraryPaddleNovaAudio = {
  $PnAudio: {
    ctx: null,
    buffers: [],
    sources: {},  // id -> {node, gain, started, offset, ended}
    nextSource: 1,
    GESTURES: ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown', 'click'],

    unlock: function() {
      if (typeof document !== 'undefined' && document.visibilityState === 'hidden') return;
      if (PnAudio.ctx && PnAudio.ctx.state !== 'running' && PnAudio.ctx.state !== 'closed')
        PnAudio.ctx.resume().catch(function() {});
    },

    visibility: function() {
      if (!PnAudio.ctx || PnAudio.ctx.state === 'closed') return;
      if (document.visibilityState === 'hidden')
        PnAudio.ctx.suspend().catch(function() {});
      else
        PnAudio.unlock();  // without a gesture only where the page was allowed to sound before
    },

    listen: function(on) {
      if (typeof window === 'undefined') return;
      if (typeof document !== 'undefined') {
        if (on)
          document.addEventListener('visibilitychange', PnAudio.visibility);
        else
          document.removeEventListener('visibilitychange', PnAudio.visibility);
      }
      PnAudio.GESTURES.forEach(function(name) {
        // Passive: listening must not hold up the page's scrolling.
        if (on)
          window.addEventListener(name, PnAudio.unlock, {'capture': true, 'passive': true});
        else
          window.removeEventListener(name, PnAudio.unlock, true);
      });
    },
  },

  pn_audio_open__deps: ['$PnAudio'],
  pn_audio_open: function() {
    if (PnAudio.ctx) return 1;
    var Context = typeof window !== 'undefined' && (window.AudioContext || window.webkitAudioContext);
    if (!Context) return 0;
    try {
      PnAudio.ctx = new Context();
    } catch (e) {
      return 0;
    }
    PnAudio.listen(true);
    return 1;
  },

  pn_audio_close__deps: ['$PnAudio'],
  pn_audio_close: function() {
    if (!PnAudio.ctx) return;
    PnAudio.listen(false);
    PnAudio.ctx.close().catch(function() {});
    PnAudio.ctx = null;
    PnAudio.buffers = [];
    PnAudio.sources = {};
  },

  pn_audio_running__deps: ['$PnAudio'],
  pn_audio_running: function() { return PnAudio.ctx && PnAudio.ctx.state === 'running' ? 1 : 0; },

  pn_audio_buffer__deps: ['$PnAudio'],
  pn_audio_buffer: function(channels, frames, rate, samples) {
    try {
      var buffer = PnAudio.ctx.createBuffer(channels, frames, rate);
      for (var c = 0; c < channels; ++c) {
        var first = (samples >> 2) + c * frames;
        buffer.getChannelData(c).set(HEAPF32.subarray(first, first + frames));
      }
      PnAudio.buffers.push(buffer);
      return PnAudio.buffers.length - 1;
    } catch (e) {
      return -1;
    }
  },

  pn_audio_start__deps: ['$PnAudio'],
  pn_audio_start: function(buffer, loop, gain, offset) {
    var ctx = PnAudio.ctx;
    var data = ctx && PnAudio.buffers[buffer];
    if (!data) return -1;
    var duration = data.duration;
    var at = loop ? offset % duration : Math.min(Math.max(offset, 0), duration);
    var record;
    try {
      var volume = ctx.createGain();
      volume.gain.value = gain;
      volume.connect(ctx.destination);
      var node = ctx.createBufferSource();
      node.buffer = data;
      node.loop = !!loop;  // the whole buffer again, with no gap
      node.connect(volume);
      record = {node: node, gain: volume, started: ctx.currentTime, offset: at, ended: false};
      node.onended = function() { record.ended = true; };
      node.start(0, at);
    } catch (e) {
      return -1;
    }
    var id = PnAudio.nextSource++;
    PnAudio.sources[id] = record;
    return id;
  },

  pn_audio_stop__deps: ['$PnAudio'],
  pn_audio_stop: function(source) {
    var record = PnAudio.sources[source];
    if (!record) return;
    delete PnAudio.sources[source];
    record.node.onended = null;
    try {
      record.node.stop();
    } catch (e) {
    }
    record.node.disconnect();
    record.gain.disconnect();
  },

  pn_audio_gain__deps: ['$PnAudio'],
  pn_audio_gain: function(source, gain) {
    var record = PnAudio.sources[source];
    if (record) record.gain.gain.value = gain;
  },

  pn_audio_ended__deps: ['$PnAudio'],
  pn_audio_ended: function(source) {
    var record = PnAudio.sources[source];
    return !record || record.ended ? 1 : 0;
  },

  pn_audio_position__deps: ['$PnAudio'],
  pn_audio_position: function(source) {
    var record = PnAudio.sources[source];
    if (!record) return 0;
    var duration = record.node.buffer.duration;
    var t = record.offset + Math.max(0, PnAudio.ctx.currentTime - record.started);
    return record.node.loop ? t % duration : Math.min(t, duration);
  },
};

mergeInto(LibraryManager.library, LibraryPaddleNovaAudio);

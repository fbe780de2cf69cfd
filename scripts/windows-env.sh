# Sourced: where the Windows cross build keeps its one-time set-up, keyed by
# the toolkit's release and its options, and how Wine runs.
KNOB_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/knob
KNOB_WX_RELEASE=3.2.2
KNOB_WX_OPTIONS="--disable-shared --enable-accessibility --enable-xrc --with-expat=sys \
--without-libpng --without-libjpeg --without-libtiff --without-zlib --without-liblzma \
--without-opengl --disable-svg --disable-html --disable-aui --disable-propgrid \
--disable-ribbon --disable-richtext --disable-stc --disable-webview \
--disable-mediactrl --disable-sound --disable-webrequest --disable-compat30 \
--disable-tests --without-subdirs"
KNOB_SRC=$KNOB_CACHE/src
KNOB_MSW_PREFIX=$KNOB_CACHE/wxmsw-$KNOB_WX_RELEASE-$(printf '%s' "$KNOB_WX_OPTIONS" | cksum | cut -d' ' -f1)
KNOB_WINE=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
WINEPREFIX=$KNOB_CACHE/wineprefix
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export KNOB_CACHE KNOB_WX_RELEASE KNOB_WX_OPTIONS KNOB_SRC KNOB_MSW_PREFIX \
  KNOB_WINE WINEPREFIX WINEDEBUG WINEDLLOVERRIDES

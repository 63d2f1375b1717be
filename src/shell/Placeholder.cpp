namespace ww {}

package org.wickwater.engine;

import android.app.Activity;

/** The engine's player class as the Android build has it: it holds the activity the game runs in. */
public final class WickwaterPlayer {
    public static Activity currentActivity;

    private WickwaterPlayer() {}
}

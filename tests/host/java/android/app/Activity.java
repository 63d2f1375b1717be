package android.app;

/** Stands in for the platform's activity class, so that the player's field has its Android type. */
public class Activity {}

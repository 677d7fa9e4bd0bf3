<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>Chart</name>
    <message>
        <source>Radialgeschwindigkeiten des sichtbaren Sterns im Doppelsternsystem %1</source>
        <extracomment>Title above the charts of Gaia BH1, NS1, BH2 and BH3; %1 is the system&apos;s name, set in italics.</extracomment>
        <translation>Radial velocities of the visible star in the binary system %1</translation>
    </message>
    <message>
        <source>rv  (km/s)</source>
        <extracomment>Title of a chart&apos;s velocity axis, read upwards: rv for radial velocity, its unit in brackets.</extracomment>
        <translation>rv  (km/s)</translation>
    </message>
    <message>
        <source>Zeit / Tage</source>
        <extracomment>Title of a chart&apos;s time axis, at its right end: time in days.</extracomment>
        <translation>Time / days</translation>
    </message>
    <message>
        <source>Radialgeschwindigkeiten des Sterns S-02</source>
        <extracomment>Title above the chart of the star S2 (S-02) near the centre of the Milky Way.</extracomment>
        <translation>Radial velocities of the star S-02</translation>
    </message>
    <message>
        <source>Radialgeschwindigkeit  (km/s)</source>
        <extracomment>Title of the velocity axis of the chart of the star S2, read upwards; its unit in brackets.</extracomment>
        <translation>Radial velocity  (km/s)</translation>
    </message>
    <message>
        <source>Jahr</source>
        <extracomment>Title of the time axis of the chart of the star S2, whose labels are years.</extracomment>
        <translation>Year</translation>
    </message>
    <message>
        <source>Time  (hours)</source>
        <extracomment>Title of the time axis of the chart of J1655-40, under its hour labels. The German chart, like the published figure it follows, has it in English.</extracomment>
        <translation>Time  (hours)</translation>
    </message>
</context>
<context>
    <name>DataScreen</name>
    <message>
        <source>„%1“</source>
        <extracomment>Data screen: the quotation marks around a publication&apos;s title (German „…“).</extracomment>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>%1 u. a.</source>
        <extracomment>Data screen: a publication&apos;s first authors, followed by &quot;and others&quot; (in English usually &quot;et al.&quot;).</extracomment>
        <translation>%1 et al.</translation>
    </message>
    <message>
        <source>Daten: %1</source>
        <extracomment>Data screen: where the data of a publication can be had, a link or a note, after the publication&apos;s own link.</extracomment>
        <translation>Data: %1</translation>
    </message>
    <message>
        <source>%1 und %2</source>
        <extracomment>Data screen: a list of systems&apos; names; %1 is all but the last, joined by commas, %2 the last one.</extracomment>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>&lt;b&gt;Echte Messwerte&lt;/b&gt; zeigen alle sechs Diagramme.</source>
        <extracomment>Data screen, opening paragraph, when every chart shows measured values.</extracomment>
        <translation>All six charts show &lt;b&gt;real measurements&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Keines der Diagramme zeigt &lt;b&gt;echte Messwerte&lt;/b&gt;.</source>
        <extracomment>Data screen, opening paragraph, when no chart shows measured values.</extracomment>
        <translation>None of the charts shows &lt;b&gt;real measurements&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Echte Messwerte&lt;/b&gt; zeigt nur das Diagramm von %1.</source>
        <extracomment>Data screen, opening paragraph: the one system whose chart shows measured values.</extracomment>
        <translation>Only the chart of %1 shows &lt;b&gt;real measurements&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Echte Messwerte&lt;/b&gt; zeigen die Diagramme von %1.</source>
        <extracomment>Data screen, opening paragraph: the systems whose charts show measured values (a list of names).</extracomment>
        <translation>The charts of %1 show &lt;b&gt;real measurements&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Bei %1 sind die Punkte aus %2 &lt;b&gt;berechnet&lt;/b&gt; und mit simulierter Mess~streuung versehen.</source>
        <extracomment>Data screen, opening paragraph: the systems whose chart points are computed (%1, a list of names), and from what (%2: &quot;from the published orbit&quot; or &quot;orbits&quot;).</extracomment>
        <translation>For %1 the points are &lt;b&gt;computed&lt;/b&gt; from %2 and given a simulated measurement scatter.</translation>
    </message>
    <message>
        <source>der veröffentlichten Bahn</source>
        <extracomment>Data screen: what the points of one system are computed from.</extracomment>
        <translation>the published orbit</translation>
    </message>
    <message>
        <source>den veröffentlichten Bahnen</source>
        <extracomment>Data screen: what the points of several systems are computed from, one published orbit each.</extracomment>
        <translation>the published orbits</translation>
    </message>
    <message>
        <source>Die Punkte sind echte Messwerte aus der unten genannten Veröffentlichung.</source>
        <extracomment>Data screen: a system&apos;s note when its chart shows measured values.</extracomment>
        <translation>The points are real measurements from the publication named below.</translation>
    </message>
    <message>
        <source>Die Punkte sind keine Messwerte. Sie wurden aus der veröffentlichten Bahnlösung berechnet (simulierte Daten).</source>
        <extracomment>Data screen: a system&apos;s note when its chart shows points simulated from a published orbit.</extracomment>
        <translation>The points are not measurements. They were computed from the published orbital solution (simulated data).</translation>
    </message>
    <message>
        <source>Die Daten der Radialgeschwindigkeiten</source>
        <extracomment>Data screen: its title, one line over the left column, in bold.</extracomment>
        <translation>The radial-velocity data</translation>
    </message>
    <message>
        <source>Die Radial~geschwindigkeiten beruhen auf den unten genannten Veröffent~lichungen. Für den Unterricht wurden die Daten von der Eigen~bewegung der Doppelstern~systeme befreit und ihre Zeit~achsen umskaliert.</source>
        <extracomment>Data screen, opening paragraph: where the velocities come from and how they were prepared for the classroom. The sentences on which charts show measured values follow it.</extracomment>
        <translation>The radial velocities are based on the publications named below. For the classroom, the motion of each binary system as a whole has been removed from the data and the time axes have been rescaled.</translation>
    </message>
    <message>
        <source>Die Punkte sind echte Messwerte mehrerer Teleskope aus den Jahren 2017 bis 2022 (El-Badry u. a. 2023); die Geschwindigkeit des ganzen Systems (47,2 km/s) ist abgezogen. Die Mess~zeitpunkte wurden um ganze Umlauf~perioden verschoben (gefaltet), so dass alle Punkte in das Zeit~fenster von 500 Tagen passen: Die meisten stammen aus einem einzigen Umlauf im Jahr 2022 und sind auf die drei Umläufe im Bild verteilt. Der optimale Fit folgt der Bahnlösung von Nagarajan u. a. (2024) aus 115 Messwerten; er läuft nahe an diesen 41 Punkten vorbei, aber nicht durch jeden.</source>
        <extracomment>Data screen, the entry of Gaia BH1: where its measured points come from, how they were folded into the chart&apos;s 500 days, and what the best fit follows (47,2 km/s: 47.2 km/s).</extracomment>
        <translation>The points are real measurements by several telescopes from 2017 to 2022 (El-Badry et al. 2023); the velocity of the whole system (47.2 km/s) has been subtracted. The times of measurement were shifted by whole orbital periods (folded) so that all points fit into the time window of 500 days: most of them come from a single orbit in 2022 and are spread over the three orbits in the picture. The best fit follows the orbital solution of Nagarajan et al. (2024) from 115 measurements; it passes close to these 41 points, but not through every one of them.</translation>
    </message>
    <message>
        <source>Die Punkte sind keine Messwerte. Sie wurden aus der veröffentlichten Bahnlösung (El-Badry u. a. 2023) berechnet und mit zufälligen Abweichungen in der Größe typischer Messfehler versehen (simulierte Daten).</source>
        <extracomment>Data screen, the entry of Gaia BH2: its points are simulated.</extracomment>
        <translation>The points are not measurements. They were computed from the published orbital solution (El-Badry et al. 2023) and given random deviations the size of typical measurement errors (simulated data).</translation>
    </message>
    <message>
        <source>Die Punkte sind echte Messwerte des Satelliten Gaia aus den Jahren 2014 bis 2019 (Gaia Collaboration, Panuzzo u. a. 2024); die Geschwindigkeit des ganzen Systems (−357,2 km/s) ist abgezogen.</source>
        <extracomment>Data screen, the entry of Gaia BH3: its points are measured (−357,2 km/s: −357.2 km/s).</extracomment>
        <translation>The points are real measurements by the Gaia satellite from 2014 to 2019 (Gaia Collaboration, Panuzzo et al. 2024); the velocity of the whole system (−357.2 km/s) has been subtracted.</translation>
    </message>
    <message>
        <source>Die Punkte sind echte Messwerte mehrerer Teleskope aus den Jahren 2022 bis 2024 (El-Badry u. a. 2024); die Geschwindigkeit des ganzen Systems (133,5 km/s) ist abgezogen.</source>
        <extracomment>Data screen, the entry of Gaia NS1: its points are measured (133,5 km/s: 133.5 km/s).</extracomment>
        <translation>The points are real measurements by several telescopes from 2022 to 2024 (El-Badry et al. 2024); the velocity of the whole system (133.5 km/s) has been subtracted.</translation>
    </message>
    <message>
        <source>wie bei Gaia BH1</source>
        <extracomment>Data screen, the entry of Gaia NS1: its data are to be had where those of Gaia BH1 are.</extracomment>
        <translation>as for Gaia BH1</translation>
    </message>
    <message>
        <source>SAGITTARIUS Stern S2</source>
        <extracomment>Data screen: the heading of the entry of the star S2 near Sagittarius A*, in capitals like the names of the other entries.</extracomment>
        <translation>SAGITTARIUS star S2</translation>
    </message>
    <message>
        <source>Die Punkte sind echte Messwerte der Teleskope VLT und Keck aus den Jahren 2000 bis 2016 (Gillessen u. a. 2017).</source>
        <extracomment>Data screen, the entry of the star S2: its points are measured.</extracomment>
        <translation>The points are real measurements by the VLT and Keck telescopes from 2000 to 2016 (Gillessen et al. 2017).</translation>
    </message>
    <message>
        <source>Die Punkte sind keine Messwerte. Sie wurden aus der veröffentlichten Bahnlösung (Shahbaz u. a. 1999; Orosz &amp;amp; Bailyn 1997) berechnet und mit zufälligen Abweichungen in der Größe typischer Messfehler versehen; die Lage im Umlauf stammt aus dem optimalen Fit dieses Programms. Die Punkte der ersten 25 Stunden sind eine Umlaufperiode später noch einmal eingetragen (simulierte Daten).</source>
        <extracomment>Data screen, the note on J1655-40: its points are simulated, placed in the orbit by this program&apos;s best fit, and those of the first 25 hours repeated.</extracomment>
        <translation>The points are not measurements. They were computed from the published orbital solution (Shahbaz et al. 1999; Orosz &amp;amp; Bailyn 1997) and given random deviations the size of typical measurement errors; their phase in the orbit comes from this program’s best fit. The points of the first 25 hours are entered once more one orbital period later (simulated data).</translation>
    </message>
    <message>
        <source>Die Geschwindigkeits~amplitude stammt aus %1 (1999): %2</source>
        <extracomment>Data screen, the references of J1655-40: the velocity amplitude comes from another publication, %1 its authors, %2 its title in quotation marks.</extracomment>
        <translation>The velocity amplitude is taken from %1 (1999): %2</translation>
    </message>
    <message>
        <source>Entfernungen der Doppelsternsysteme von der Erde:</source>
        <extracomment>Data screen: the heading of the list of the systems&apos; distances.</extracomment>
        <translation>Distances of the binary systems from Earth:</translation>
    </message>
    <message>
        <source>&lt;i&gt;BH1:&lt;/i&gt; 1560 Lichtjahre&lt;br/&gt;&lt;i&gt;BH2:&lt;/i&gt; 3780 Lichtjahre&lt;br/&gt;&lt;i&gt;BH3:&lt;/i&gt; 1920 Lichtjahre&lt;br/&gt;&lt;i&gt;NS1:&lt;/i&gt;&amp;nbsp; 2650 Lichtjahre&lt;br/&gt;&lt;i&gt;J1655-40:&lt;/i&gt; 10400 Lichtjahre&lt;br/&gt;&lt;i&gt;Sagittarius:&lt;/i&gt; 26&amp;nbsp;670 Lichtjahre</source>
        <extracomment>Data screen: each system&apos;s distance from Earth in light-years, one per line. Write the numbers as your language does (German: 26 670, with an unbreakable space).</extracomment>
        <translation>&lt;i&gt;BH1:&lt;/i&gt; 1,560 light-years&lt;br/&gt;&lt;i&gt;BH2:&lt;/i&gt; 3,780 light-years&lt;br/&gt;&lt;i&gt;BH3:&lt;/i&gt; 1,920 light-years&lt;br/&gt;&lt;i&gt;NS1:&lt;/i&gt;&amp;nbsp; 2,650 light-years&lt;br/&gt;&lt;i&gt;J1655-40:&lt;/i&gt; 10,400 light-years&lt;br/&gt;&lt;i&gt;Sagittarius:&lt;/i&gt; 26,670 light-years</translation>
    </message>
    <message>
        <source>Messwerte Gaia BH1 und NS1: © 2025 Ryan J. Foley, BSD-3-Clause-Lizenz. Gaia BH3: © European Space Agency 2024, ESA Public License Permissive (Type 3) v2.4. S2: © 2018 Philipp Plewa, MIT-Lizenz.</source>
        <extracomment>Data screen, last paragraph: the copyright notices of the measured data. The licences&apos; names are kept as they are (Lizenz: licence).</extracomment>
        <translation>Measurements of Gaia BH1 and NS1: © 2025 Ryan J. Foley, BSD-3-Clause License. Gaia BH3: © European Space Agency 2024, ESA Public License Permissive (Type 3) v2.4. S2: © 2018 Philipp Plewa, MIT License.</translation>
    </message>
</context>
<context>
    <name>InformationScreen</name>
    <message>
        <source>Kurvenanpassung: Radialgeschwindigkeiten von &lt;i&gt;GAIA BH1, BH2, BH3, NS1 und Sagittarius S-02&lt;/i&gt;</source>
        <extracomment>Information screen: its title, one line across the screen, in bold. Curve fitting of the radial velocities of the systems the program holds (the names in italics).</extracomment>
        <translation>Curve fitting: radial velocities of &lt;i&gt;GAIA BH1, BH2, BH3, NS1 and Sagittarius S-02&lt;/i&gt;</translation>
    </message>
    <message>
        <source>Seit 2014 vermisst die &lt;b&gt;Raumsonde Gaia&lt;/b&gt; der Europäischen Weltraum~organisation ESA die Positionen, Entfernungen und Bewegungen von fast zwei Milliarden Sternen der Milchstraße. Bewegt sich ein Stern dabei auf einer kleinen Ellipse hin und her, so umkreist er mit einem unsichtbaren Begleiter einen gemeinsamen Schwer~punkt.</source>
        <extracomment>Information screen, left column, paragraph 1 of 7: what the space probe Gaia measures, and how an unseen companion shows.</extracomment>
        <translation>Since 2014 the &lt;b&gt;space probe Gaia&lt;/b&gt; of the European Space Agency ESA has been measuring the positions, distances and motions of almost two billion stars of the Milky Way. If a star is seen moving to and fro on a small ellipse, it and an unseen companion are orbiting a common centre of mass.</translation>
    </message>
    <message>
        <source>In den Gaia-Daten wurden so bisher drei &lt;b&gt;Schwarze Löcher&lt;/b&gt; gefunden: &lt;b&gt;Gaia BH1&lt;/b&gt;, &lt;b&gt;Gaia BH2&lt;/b&gt; und &lt;b&gt;Gaia BH3&lt;/b&gt; (BH für englisch „black hole“). Gaia BH1 ist mit 1560 Licht~jahren das &lt;b&gt;erdnächste&lt;/b&gt; bekannte Schwarze Loch (Stand 2024). Gaia BH3 ist mit rund 33 Sonnen~massen das &lt;b&gt;masse~reichste&lt;/b&gt; bekannte stellare Schwarze Loch der Milchstraße, also das schwerste, das aus einem Stern entstanden ist.</source>
        <extracomment>Information screen, left column, paragraph 2 of 7: the three black holes found in Gaia&apos;s data. The German text explains the abbreviation BH with the English words.</extracomment>
        <translation>In this way three &lt;b&gt;black holes&lt;/b&gt; have been found in Gaia’s data so far: &lt;b&gt;Gaia BH1&lt;/b&gt;, &lt;b&gt;Gaia BH2&lt;/b&gt; and &lt;b&gt;Gaia BH3&lt;/b&gt; (BH for “black hole”). At 1,560 light-years, Gaia BH1 is the &lt;b&gt;nearest&lt;/b&gt; known black hole to Earth (as of 2024). With about 33 solar masses, Gaia BH3 is the &lt;b&gt;most massive&lt;/b&gt; known stellar black hole of the Milky Way, that is, the heaviest one that formed from a star.</translation>
    </message>
    <message>
        <source>Man nennt sie &lt;b&gt;„schlafende“&lt;/b&gt; Schwarze Löcher: In jedem der drei Systeme umkreisen ein sichtbarer Stern und das Schwarze Loch in großem Abstand ihren &lt;b&gt;gemeinsamen Schwerpunkt&lt;/b&gt;. Deshalb fällt kaum Materie in das Schwarze Loch, und es entsteht keine Strahlung, die es verraten könnte. Gefunden wurden sie allein durch das Licht und die Bewegung ihres sichtbaren Partners.</source>
        <extracomment>Information screen, left column, paragraph 3 of 7: why these black holes are called dormant.</extracomment>
        <translation>They are called &lt;b&gt;“dormant”&lt;/b&gt; black holes: in each of the three systems a visible star and the black hole orbit their &lt;b&gt;common centre of mass&lt;/b&gt; far apart from each other. So hardly any matter falls into the black hole, and no radiation arises that could give it away. They were found solely through the light and the motion of their visible partner.</translation>
    </message>
    <message>
        <source>Auch in &lt;b&gt;Gaia NS1&lt;/b&gt; umkreist ein Stern einen unsichtbaren Begleiter. Mit etwa 1,9 Sonnen~massen ist er für ein Schwarzes Loch zu leicht; man hält ihn für einen &lt;b&gt;Neutronen~stern&lt;/b&gt;.</source>
        <extracomment>Information screen, left column, paragraph 4 of 7: the neutron star Gaia NS1 (1,9 is the German way of writing 1.9).</extracomment>
        <translation>In &lt;b&gt;Gaia NS1&lt;/b&gt;, too, a star orbits an unseen companion. At about 1.9 solar masses it is too light for a black hole; it is thought to be a &lt;b&gt;neutron star&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Ganz anders &lt;b&gt;J1655-40&lt;/b&gt;: Hier umkreisen sich ein Stern und ein Schwarzes Loch in nur 2,6 Tagen und so eng, dass der Stern vermutlich sein &lt;b&gt;Roche-Volumen&lt;/b&gt; ausfüllt. Gas strömt von ihm zum Schwarzen Loch, heizt sich dabei stark auf und sendet Röntgen~strahlung aus: ein &lt;b&gt;Röntgen~doppelstern&lt;/b&gt; („X-Ray Binary“).</source>
        <extracomment>Information screen, left column, paragraph 5 of 7: the X-ray binary J1655-40 (2,6 days: 2.6 days).</extracomment>
        <translation>&lt;b&gt;J1655-40&lt;/b&gt; is quite different: here a star and a black hole orbit each other in only 2.6 days, so closely that the star probably fills its &lt;b&gt;Roche lobe&lt;/b&gt;. Gas flows from the star to the black hole, heats up strongly on the way and emits X-rays: an &lt;b&gt;X-ray binary&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Der Stern &lt;b&gt;S-02&lt;/b&gt; (kurz S2) läuft in etwa 16 Jahren auf einer stark elliptischen Bahn um &lt;b&gt;Sagittarius A*&lt;/b&gt;, das supermassereiche Schwarze Loch im Zentrum der Milchstraße, das rund vier Millionen Sonnen~massen besitzt.</source>
        <extracomment>Information screen, left column, paragraph 6 of 7: the star S2 (S-02) around the black hole in the centre of the Milky Way.</extracomment>
        <translation>The star &lt;b&gt;S-02&lt;/b&gt; (S2 for short) travels in about 16 years along a highly elliptical orbit around &lt;b&gt;Sagittarius A*&lt;/b&gt;, the supermassive black hole at the centre of the Milky Way, which has about four million solar masses.</translation>
    </message>
    <message>
        <source>Ob sich der sichtbare Stern gerade auf uns zu oder von uns weg bewegt, zeigt die Doppler-Verschiebung seiner Spektral~linien. Diese &lt;b&gt;Radial~geschwindigkeit&lt;/b&gt; &lt;span class=&quot;v&quot;&gt;v&lt;sub&gt;z&lt;/sub&gt;&lt;/span&gt; ändert sich im Lauf eines Umlaufs periodisch. Als Funktion der Zeit &lt;span class=&quot;v&quot;&gt;t&lt;/span&gt; gilt für sie die Formel (1) rechts oben.</source>
        <extracomment>Information screen, left column, paragraph 7 of 7: radial velocity and the Doppler shift. Formula (1) stands at the top of the right column. &lt;span class=&quot;v&quot;&gt; sets a symbol of the formulas.</extracomment>
        <translation>Whether the visible star is moving towards us or away from us at a given moment is shown by the Doppler shift of its spectral lines. This &lt;b&gt;radial velocity&lt;/b&gt; &lt;span class=&quot;v&quot;&gt;v&lt;sub&gt;z&lt;/sub&gt;&lt;/span&gt; changes periodically in the course of an orbit. As a function of time &lt;span class=&quot;v&quot;&gt;t&lt;/span&gt; it is given by formula (1) at the top right.</translation>
    </message>
    <message>
        <source>Formel 1: v_z von phi von t gleich 2 pi mal a mal M mal sin(i), geteilt durch T mal (M plus m) mal Wurzel aus (1 minus e hoch 2), mal (cos(phi von t plus omega) plus e mal cos(omega)).</source>
        <extracomment>Information screen: formula (1) in words, as a screen reader reads it in place of the formula&apos;s picture.</extracomment>
        <translation>Formula 1: v_z of phi of t equals 2 pi times a times M times sin(i), divided by T times (M plus m) times the square root of (1 minus e squared), times (cos(phi of t plus omega) plus e times cos(omega)).</translation>
    </message>
    <message>
        <source>Formel 2: a gleich (G mal (m plus M) mal T hoch 2, geteilt durch 4 pi hoch 2) hoch ein Drittel.</source>
        <extracomment>Information screen: formula (2) in words, as a screen reader reads it in place of the formula&apos;s picture.</extracomment>
        <translation>Formula 2: a equals (G times (m plus M) times T squared, divided by 4 pi squared) to the power of one third.</translation>
    </message>
    <message>
        <source>Formel 3: phi Punkt von t gleich 2 pi durch T, mal (1 plus e mal cos(phi von t)) hoch 2, geteilt durch (Wurzel aus (1 minus e hoch 2)) hoch 3.</source>
        <extracomment>Information screen: formula (3) in words, as a screen reader reads it in place of the formula&apos;s picture (&quot;phi Punkt&quot;: phi with a dot, its rate of change).</extracomment>
        <translation>Formula 3: phi dot of t equals 2 pi over T, times (1 plus e times cos(phi of t)) squared, divided by (the square root of (1 minus e squared)) cubed.</translation>
    </message>
    <message>
        <source>Darin ist &lt;span class=&quot;v&quot;&gt;a&lt;/span&gt; die &lt;b&gt;große Halbachse&lt;/b&gt; der elliptischen Bahn. Sie folgt aus dem &lt;b&gt;dritten Keplerschen Gesetz&lt;/b&gt;, mit der Gravitations~konstanten &lt;span class=&quot;v&quot;&gt;G&lt;/span&gt;:</source>
        <extracomment>Information screen, right column, under formula (1) and before formula (2): the semi-major axis and Kepler&apos;s third law. &lt;span class=&quot;v&quot;&gt; sets a symbol of the formulas.</extracomment>
        <translation>Here &lt;span class=&quot;v&quot;&gt;a&lt;/span&gt; is the &lt;b&gt;semi-major axis&lt;/b&gt; of the elliptical orbit. It follows from &lt;b&gt;Kepler’s third law&lt;/b&gt;, with the gravitational constant &lt;span class=&quot;v&quot;&gt;G&lt;/span&gt;:</translation>
    </message>
    <message>
        <source>Die übrigen Größen: &lt;span class=&quot;v&quot;&gt;M&lt;/span&gt; ist die Masse des Schwarzen Lochs (bei Gaia NS1 des Neutronen~sterns), &lt;span class=&quot;v&quot;&gt;m&lt;/span&gt; die Masse des sichtbaren Sterns, &lt;span class=&quot;v&quot;&gt;i&lt;/span&gt; die &lt;b&gt;Inkli~na~tion&lt;/b&gt; (Neigung der Bahn~ebene zum Be~ob~ach~ter), &lt;span class=&quot;v&quot;&gt;e&lt;/span&gt; die &lt;b&gt;Exzen~tri~zi~tät&lt;/b&gt; der Ellipse, &lt;span class=&quot;v&quot;&gt;ω&lt;/span&gt; der &lt;b&gt;Periastron~winkel&lt;/b&gt; (Drehung der Ellipse zum Be~ob~ach~ter) und &lt;span class=&quot;v&quot;&gt;T&lt;/span&gt; die &lt;b&gt;Umlaufzeit&lt;/b&gt;.</source>
        <extracomment>Information screen, right column, under formula (2): what the other symbols of the formulas stand for.</extracomment>
        <translation>The other quantities: &lt;span class=&quot;v&quot;&gt;M&lt;/span&gt; is the mass of the black hole (for Gaia NS1, of the neutron star), &lt;span class=&quot;v&quot;&gt;m&lt;/span&gt; the mass of the visible star, &lt;span class=&quot;v&quot;&gt;i&lt;/span&gt; the &lt;b&gt;inclination&lt;/b&gt; (tilt of the orbital plane towards the observer), &lt;span class=&quot;v&quot;&gt;e&lt;/span&gt; the &lt;b&gt;eccentricity&lt;/b&gt; of the ellipse, &lt;span class=&quot;v&quot;&gt;ω&lt;/span&gt; the &lt;b&gt;argument of peri~astron&lt;/b&gt; (rotation of the ellipse towards the observer) and &lt;span class=&quot;v&quot;&gt;T&lt;/span&gt; the &lt;b&gt;orbital period&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Der Winkel &lt;span class=&quot;v&quot;&gt;φ&lt;/span&gt; gibt an, wo auf seiner Ellipse sich der Stern gerade befindet. Wie schnell er sich ändert, also &lt;span class=&quot;v&quot;&gt;dφ&lt;/span&gt;/&lt;span class=&quot;v&quot;&gt;dt&lt;/span&gt;, beschreibt die &lt;b&gt;Differential~gleichung&lt;/b&gt;</source>
        <extracomment>Information screen, right column, just before formula (3): the angle phi and the differential equation for its rate of change.</extracomment>
        <translation>The angle &lt;span class=&quot;v&quot;&gt;φ&lt;/span&gt; tells where on its ellipse the star is at a given moment. How fast it changes, that is &lt;span class=&quot;v&quot;&gt;dφ&lt;/span&gt;/&lt;span class=&quot;v&quot;&gt;dt&lt;/span&gt;, is described by the &lt;b&gt;differential equation&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Sie lässt sich nicht geschlossen lösen. Das Programm löst sie &lt;b&gt;numerisch&lt;/b&gt;, also schrittweise (iterativ) in vielen kleinen Zeit~schritten.</source>
        <extracomment>Information screen, right column, under formula (3): the program solves it numerically.</extracomment>
        <translation>It cannot be solved in closed form. The program solves it &lt;b&gt;numerically&lt;/b&gt;, that is step by step (iteratively), in many small time steps.</translation>
    </message>
    <message>
        <source>Mit diesen Formeln berechnet das Programm die Geschwindigkeits~kurven und zeichnet sie. &lt;span class=&quot;v&quot;&gt;T&lt;/span&gt;, &lt;span class=&quot;v&quot;&gt;M&lt;/span&gt;, &lt;span class=&quot;v&quot;&gt;e&lt;/span&gt; und &lt;span class=&quot;v&quot;&gt;ω&lt;/span&gt; sind frei wählbare &lt;b&gt;Parameter&lt;/b&gt;. Wer sie geschickt wählt, kann die berechnete Kurve an die Daten des gewählten Systems anpassen: &lt;b&gt;Kurven~anpassung&lt;/b&gt; („curve fitting“). Welche Diagramme echte Messwerte zeigen und welche simulierte, steht unter „Daten“.</source>
        <extracomment>Information screen, right column, last paragraph: the parameters a student sets, and curve fitting. &quot;Daten&quot; at its end is the caption of the button that opens the data screen.</extracomment>
        <translation>With these formulas the program computes the velocity curves and draws them. &lt;span class=&quot;v&quot;&gt;T&lt;/span&gt;, &lt;span class=&quot;v&quot;&gt;M&lt;/span&gt;, &lt;span class=&quot;v&quot;&gt;e&lt;/span&gt; and &lt;span class=&quot;v&quot;&gt;ω&lt;/span&gt; are &lt;b&gt;parameters&lt;/b&gt; that can be chosen freely. Whoever chooses them skilfully can fit the computed curve to the data of the chosen system: &lt;b&gt;curve fitting&lt;/b&gt;. Which charts show real measurements and which show simulated ones is explained under “Data”.</translation>
    </message>
</context>
<context>
    <name>ReferenceSystem</name>
    <message>
        <source>Gaia BH1</source>
        <extracomment>Caption of a reference system&apos;s radio button: a name, kept as it is.</extracomment>
        <translation>Gaia BH1</translation>
    </message>
    <message>
        <source>Gaia NS1</source>
        <extracomment>Caption of a reference system&apos;s radio button: a name, kept as it is.</extracomment>
        <translation>Gaia NS1</translation>
    </message>
    <message>
        <source>Gaia BH2</source>
        <extracomment>Caption of a reference system&apos;s radio button: a name, kept as it is.</extracomment>
        <translation>Gaia BH2</translation>
    </message>
    <message>
        <source>Gaia BH3</source>
        <extracomment>Caption of a reference system&apos;s radio button: a name, kept as it is.</extracomment>
        <translation>Gaia BH3</translation>
    </message>
    <message>
        <source>Sagittarius (Stern S02)</source>
        <extracomment>Caption of a reference system&apos;s radio button: the star S2 (also called S02) near the black hole Sagittarius A* in the centre of the Milky Way.</extracomment>
        <translation>Sagittarius (star S02)</translation>
    </message>
    <message>
        <source>J1655-40</source>
        <extracomment>Caption of a reference system&apos;s radio button: a name, kept as it is.</extracomment>
        <translation>J1655-40</translation>
    </message>
</context>
</TS>
